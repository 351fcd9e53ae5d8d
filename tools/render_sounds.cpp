// render_sounds DIR: writes every synthesized sound of the recipe table as DIR/<id>.wav and every
// synthesized music piece as DIR/music/<name>.wav (16-bit mono PCM, 22050 Hz), to listen to them.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/random.h"
#include "src/sound/music_synth.h"
#include "src/sound/synth.h"

namespace {

bool write(const std::filesystem::path& path, const eld::SynthSound& sound) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = sound.wav_bytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "render_sounds: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%-28s %6.3f s\n", path.filename().string().c_str(), sound.seconds());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_sounds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir / "music", ec);
    if (ec) {
        std::fprintf(stderr, "render_sounds: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    // The same noise on every run.
    eld::engine::Pcg32 rng(1);
    bool ok = true;
    for (const std::string& id : eld::Synth::recipe_ids())
        ok = write(dir / (id + ".wav"), eld::Synth::build(id, rng)) && ok;
    for (const std::string& name : eld::MusicSynth::names())
        ok = write(dir / "music" / (name + ".wav"), eld::MusicSynth::build(name)) && ok;
    return ok ? 0 : 1;
}
