// Decoded sounds kept by game name, so that an effect played again and again is
// read once. A request checks the file's size and modification time and reads
// it again when either changed. The cache holds at most a budget of sample
// bytes; to make room it drops the sounds requested longest ago first. A sound
// handed out stays valid while its holder keeps it, cached or not.
// The game's one thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "program/media/sound/wave_samples.h"

namespace velquin {

class SampleCache {
  public:
    explicit SampleCache(size_t byteBudget) : budget_(byteBudget) {}

    // The sound of a game file ("sounds\money.wav"), or null with the load's
    // code in `code` (kWaveOk on success).
    std::shared_ptr<const WaveSamples> Get(std::string_view name, int32_t& code);

    size_t CachedBytes() const { return bytes_; }
    size_t CachedCount() const { return entries_.size(); }

  private:
    // What a request compares: the file's size and modification time.
    struct FileStamp {
        uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        bool operator==(const FileStamp&) const = default;
    };
    struct Entry {
        std::string name;
        FileStamp stamp;
        std::shared_ptr<const WaveSamples> samples;
    };
    using Entries = std::list<Entry>;

    static std::optional<FileStamp> StampOf(std::string_view name);
    Entries::iterator Find(std::string_view name);
    void Drop(Entries::iterator entry);
    void Keep(Entry entry);

    size_t budget_;
    size_t bytes_ = 0;
    Entries entries_;  // the latest request first
};

}  // namespace velquin
