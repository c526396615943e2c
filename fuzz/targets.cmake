# The fuzz targets: fuzz/<name>.cpp defines the entry function
# int fuzz_<name>(const uint8_t* data, size_t size).
set(OLVEK_FUZZ_TARGETS
  icq_decode
  cobs_list
  element_line
  find_elements
  mpc_object_page
  mpc_rows
  vizier_lines
  zone_file
  config_files
  services_file
  date_texts
  fits_image
  fits_header
)

# The dictionary of each target (fuzz/dict/), for scripts/fuzz.
set(OLVEK_FUZZ_DICT_icq_decode icq.dict)
set(OLVEK_FUZZ_DICT_cobs_list cobs.dict)
set(OLVEK_FUZZ_DICT_element_line element.dict)
set(OLVEK_FUZZ_DICT_find_elements element.dict)
set(OLVEK_FUZZ_DICT_mpc_object_page html.dict)
set(OLVEK_FUZZ_DICT_mpc_rows html.dict)
set(OLVEK_FUZZ_DICT_vizier_lines stars.dict)
set(OLVEK_FUZZ_DICT_zone_file stars.dict)
set(OLVEK_FUZZ_DICT_config_files config.dict)
set(OLVEK_FUZZ_DICT_services_file config.dict)
set(OLVEK_FUZZ_DICT_date_texts dates.dict)
set(OLVEK_FUZZ_DICT_fits_image fits.dict)
set(OLVEK_FUZZ_DICT_fits_header fits.dict)
