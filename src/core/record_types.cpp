#include "src/core/record_types.h"

#include "engine/core/record_reader.h"

namespace eld {

void register_record_types() {
    using engine::RecordRegistry;
    (void)sizeof(RecordRegistry);
    // Each record type is entered here with its folder, e.g.
    //   RecordRegistry::add<TowerData>("data/towers", "TowerData");
}

}  // namespace eld
