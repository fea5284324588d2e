// AddressSanitizer's defaults for the fuzz targets, which ASAN_OPTIONS still overrides.
// The quarantine holds freed memory back from reuse so that a use after free is caught. At its
// default of 256 MB a target's resident memory levels off at 450 to 600 MB where the target itself
// keeps some 30 MB. A run allocates far less than 64 MB, so a quarantine of 64 MB still holds
// what many runs freed, and a run of hours stays small.
// The name is AddressSanitizer's own, reserved as it is.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming)
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64";
}
