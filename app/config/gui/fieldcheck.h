// Checks of the equipment records typed into the settings dialog, and the
// form in which a code table's description is copied into a record field.
// No widgets here.
#pragma once

#include <QString>
#include <QStringList>

// Field labels of the equipment forms, in record order.
QStringList EquipmentLabels(const QString& category);

// What each field of the equipment forms holds, with its unit or
// convention, in record order (tool tips of the fields).
QStringList EquipmentTips(const QString& category);

// The messages of the field check of `category` for the typed `fields`, in
// the order they are shown (each as an "Input error" box); empty when the
// record may be saved.
//  - Required fields empty: "Fill all required fields!"; numeric fields that
//    are not digits (after removing minus signs and points where allowed):
//    "Input is not digit!"; each followed by a sentence naming the field by
//    its label. The first failed field stops this part.
//  - Telescopes: focal length, or fixed zoom and fixed field, must be given
//    (checked whatever the first part found, so two messages may follow).
//    When both parts pass, the values an ICQ record holds: an aperture above
//    0 and at most 999 mm, a fixed zoom a whole number from 1 to 999, each
//    refused naming the field and the range.
//  - When all of that passes: no field may contain "," or ";" (they separate
//    the fields of the configuration files).
QStringList EquipmentCheck(const QString& category, const QStringList& fields);

// A description of a code table as it can be stored in a comma-separated
// record: ", " becomes " - " and any other "," or ";" a blank.
// "thinned TK1024, Tektronik 1K 1024x1024" -> "thinned TK1024 - Tektronik 1K 1024x1024".
QString StorableDescription(const QString& description);
