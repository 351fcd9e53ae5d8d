/*
 * Ties each content folder to the record type its files are read as, by handing the pairs to the
 * engine's record registry. A new kind of content needs its own entry here, along with the header
 * that defines its type.
 */
#include "src/level/record_types.h"

#include "engine/core/record_reader.h"
#include "src/citadel/citadel_data.h"
#include "src/core/difficulty_data.h"
#include "src/enemies/enemy_data.h"
#include "src/map/map_data.h"
#include "src/progression/research_list.h"
#include "src/spells/spell_data.h"
#include "src/story/story_list.h"
#include "src/towers/tower_data.h"
#include "src/traps/trap_data.h"
#include "src/waves/wave_set.h"

namespace eld {

void register_record_types() {
    using engine::RecordRegistry;
    RecordRegistry::add<TowerData>("data/towers", "TowerData");
    RecordRegistry::add<EnemyData>("data/enemies", "EnemyData");
    RecordRegistry::add<WaveSet>("data/waves", "WaveSet");
    RecordRegistry::add<MapData>("data/levels", "MapData");
    RecordRegistry::add<CitadelData>("data/citadel", "CitadelData");
    RecordRegistry::add<DifficultyData>("data/difficulty", "DifficultyData");
    RecordRegistry::add<ResearchList>("data/research", "ResearchList");
    RecordRegistry::add<StoryList>("data/story", "StoryList");
    RecordRegistry::add<SpellData>("data/spells", "SpellData");
    // Fusions are towers in their own folder: the same type and type name are entered a second
    // time under another path.
    RecordRegistry::add<TowerData>("data/fusions", "TowerData");
    RecordRegistry::add<TrapData>("data/traps", "TrapData");
}

}  // namespace eld
