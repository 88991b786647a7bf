// Saving and loading a world of 1,000 probe objects and 2,000 variables
// through a file, beside the reference: writing the same number of bytes to
// the same file with fwrite and reading them back with fread. The ratio is
// what the saved form costs beyond moving its bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "os/files/game_files.h"
#include "program/core/program_state.h"
#include "program/main/service_tables.h"
#include "program/platform/display/display.h"
#include "program/platform/modes/mode_manager.h"
#include "program/services/table/program_services.h"
#include "program/world/objects/plugin_registry.h"
#include "program/world/play/play_mode.h"
#include "program/world/saves/saved_game.h"
#include "program/world/variables/variable_table.h"
#include "tests/program/world/play/test_player/play_tester_exports.h"

namespace velquin {
namespace {

constexpr int kObjects = 1000;
constexpr int kVariables = 2000;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The whole file in a new vector, as a load reads a saved game.
std::vector<uint8_t> ReadBack(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(static_cast<size_t>(std::max(std::ftell(file), 0L)));
        std::rewind(file);
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    return bytes;
}

// One save written to the file and loaded back from it; the seconds it took,
// or a negative number when the save did not load back.
double TimeSaveAndLoad(PlayMode& play, const std::string& path, size_t& savedBytes) {
    const auto start = Clock::now();
    FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && WriteSavedGame(play, file) && std::fflush(file) == 0;
    if (file != nullptr) {
        std::fclose(file);
    }
    const std::vector<uint8_t> saved = ReadBack(path);
    const bool loaded = written && LoadSavedGame(play, saved);
    const double seconds = SecondsSince(start);
    savedBytes = saved.size();
    return loaded ? seconds : -1;
}

// The same number of bytes written to the same file and read back, from and
// into a buffer made once, so that the heap a load leaves behind does not
// change what the reference costs.
double TimeWriteAndRead(const std::string& path, std::vector<uint8_t>& buffer) {
    const auto start = Clock::now();
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(buffer.data(), 1, buffer.size(), file);
        std::fflush(file);
        std::fclose(file);
    }
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
        std::fclose(file);
    }
    benchmark::ClobberMemory();
    return SecondsSince(start);
}

// A file of our own, removed at the end. It lies in memory where the system
// has a folder for that, so that neither side waits for the disk: replacing
// a file's contents on disk starts writing them out when it is closed.
class ScratchFile {
  public:
    ScratchFile() {
        std::error_code error;
        const char* folder = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        path_ = std::string(folder) + "/saved_game_bench.XXXXXX";
        const int descriptor = mkstemp(path_.data());
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    ~ScratchFile() { std::remove(path_.c_str()); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

void SaveAndLoad_vs_fwriteAndFread(benchmark::State& state) {
    os::SetGameDirectory(VELQUIN_TEST_GAME_DIR);
    CreateServiceTables();
    RawDisplay display(nullptr, 0);
    display.SetMode(320, 240, 16, false);
    ModeManager* manager = AcquireModeManager(&display, nullptr);
    Program().modeManager = manager;
    LoadedPlugins().AddPlugin(kPlayTesterLibrary);
    reinterpret_cast<PlayTesterSetLoggingFunction>(
        LoadedPlugins().FindExport(kPlayTesterSetLogging))(0);
    PlayMode* play = manager->OpenPlayMode();
    manager->Update();
    play->MakeCurrent();
    const EngineServices& services = GetEngineServices();
    const uint32_t town = services.LoadMap("town.map");
    const CreateParam params[] = {IntParam(0), TextParam(""), 0, 0};
    for (int i = 0; i < kObjects; ++i) {
        services.CreateObject("CreatePlayProbe", params, town);
    }
    for (int i = 0; i < kVariables; ++i) {
        play->Tables().variables->AddInt(("Counter" + std::to_string(i)).c_str(), i);
    }

    ScratchFile scratch;
    size_t savedBytes = 0;
    // A first save gives the reference its byte count.
    if (TimeSaveAndLoad(*play, scratch.Path(), savedBytes) < 0) {
        state.SkipWithError("the save did not load back");
    }
    std::vector<uint8_t> referenceBuffer = ReadBack(scratch.Path());
    double ours = 0;
    double reference = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        // Taken in turns first, so that neither always meets the machine as
        // the other leaves it.
        const double referenceBefore =
            oursFirst ? 0 : TimeWriteAndRead(scratch.Path(), referenceBuffer);
        const double oursNow = TimeSaveAndLoad(*play, scratch.Path(), savedBytes);
        const double referenceNow =
            oursFirst ? TimeWriteAndRead(scratch.Path(), referenceBuffer) : referenceBefore;
        oursFirst = !oursFirst;
        if (oursNow < 0) {
            state.SkipWithError("the save did not load back");
            break;
        }
        ours += oursNow;
        reference += referenceNow;
        state.SetIterationTime(oursNow);
    }
    state.counters["bytes"] = static_cast<double>(savedBytes);
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;

    manager->DeleteAllModes();
    ReleaseModeManager();
    Program().modeManager = nullptr;
    LoadedPlugins().UnloadAll();
    DeleteServiceTables();
}

BENCHMARK(SaveAndLoad_vs_fwriteAndFread)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velquin

BENCHMARK_MAIN();
