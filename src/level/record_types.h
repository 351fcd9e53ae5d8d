#pragma once

namespace eld {

// Enters every content record type with its data folder in the record registry, so that every
// content file can be loaded and checked by path. Safe to call more than once.
void register_record_types();

}  // namespace eld
