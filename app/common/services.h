// Base addresses of the outside services and the network time-out, kept in
// ./config-files/services.dat so that they can be pointed elsewhere (a
// mirror, or the fake services of the tests).
//
// File format: one "key=value" a line; keys mpc, cobs, vizier, data (base
// addresses: scheme, host and optionally a port and a path prefix) and
// timeout (seconds without any data from the server before a request is
// given up as timed out). Lines starting with "#", unknown keys and malformed
// lines are ignored; a missing key, or an address that is not an absolute
// http or https address, takes its default.
#pragma once

#include <QString>

struct Services {
    QString mpc; // Minor Planet Center
    QString cobs; // COBS comet observation database
    QString vizier; // VizieR catalogue service
    QString data; // the program's own data server (CometData.dat); its
                  // default lies under the reserved ".invalid" domain:
                  // no server, nothing is requested
    int timeoutSeconds = 30;
};

inline const char* kServicesPath = "./config-files/services.dat";

// The defaults: the real public services.
Services DefaultServices();
// Reads the services file; defaults for anything missing.
Services LoadServices();
// The default file content, written when the file is missing.
QString DefaultServicesText();
// Writes the default services file when it is missing. Returns false when it
// could not be written.
bool EnsureServicesFile();
