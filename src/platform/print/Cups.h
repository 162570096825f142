#pragma once

// The print system's client library (CUPS), loaded the first time a job
// goes to a print queue or the default queue is asked for: the program
// starts without it and the dozen libraries it brings along (TLS, service
// discovery, Kerberos), and a till that prints only to a device or a file
// never loads it.

#include <cups/cups.h>

namespace print {

struct CupsCalls {
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::cupsServer) server;
    decltype(&::ippPort) port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) connect;
    decltype(&::httpClose) close;
    decltype(&::cupsGetNamedDest) getNamedDest;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsCreateJob) createJob;
    decltype(&::cupsStartDocument) startDocument;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsFinishDocument) finishDocument;
    decltype(&::cupsCancelJob2) cancelJob;
};

// The library's calls, loaded once; throws print::Error, saying why, when
// the library or one of its calls cannot be found.
const CupsCalls &cups();

} // namespace print
