/*
 * Serves decoded sounds from a list while their files are unchanged, and loads them otherwise. Get
 * compares a fresh stamp with the entry's, drops a stale entry and lets Keep store the new one.
 * Two rules hold between calls: the latest request is at the front, and bytes_ is the sum of the
 * entries' sample sizes.
 */
#include "program/media/sound/sample_cache.h"

#include <iterator>
#include <system_error>
#include <utility>

#include "os/files/game_files.h"

namespace velquin {

std::shared_ptr<const WaveSamples> SampleCache::Get(std::string_view name, int32_t& code) {
    // Taken before the load, so that a change to the file during the reading shows at the next
    // request.
    const std::optional<FileStamp> stamp = StampOf(name);
    auto cached = Find(name);
    if (cached != entries_.end()) {
        // An empty stamp equals no entry's, so a file that has gone is not served from the cache.
        if (stamp == cached->stamp) {
            entries_.splice(entries_.begin(), entries_, cached);
            code = kWaveOk;
            return cached->samples;
        }
        Drop(cached);
    }
    auto samples = std::make_shared<WaveSamples>();
    code = LoadWaveSamples(name, *samples);
    if (code != kWaveOk) {
        return nullptr;
    }
    if (stamp) {
        Keep({std::string(name), *stamp, samples});
    }
    return samples;
}

std::optional<SampleCache::FileStamp> SampleCache::StampOf(std::string_view name) {
    const std::optional<std::filesystem::path> path = os::FindGameFile(name);
    if (!path) {
        return std::nullopt;
    }
    std::error_code error;
    FileStamp stamp;
    stamp.size = std::filesystem::file_size(*path, error);
    if (!error) {
        stamp.modified = std::filesystem::last_write_time(*path, error);
    }
    return error ? std::nullopt : std::optional(stamp);
}

SampleCache::Entries::iterator SampleCache::Find(std::string_view name) {
    for (auto entry = entries_.begin(); entry != entries_.end(); ++entry) {
        if (entry->name == name) {
            return entry;
        }
    }
    return entries_.end();
}

void SampleCache::Drop(Entries::iterator entry) {
    bytes_ -= entry->samples->bytes.size();
    entries_.erase(entry);
}

void SampleCache::Keep(Entry entry) {
    const size_t size = entry.samples->bytes.size();
    if (size > budget_) {
        return;
    }
    // Ends at the latest with an empty list, where bytes_ is 0 and size fits the budget.
    while (bytes_ + size > budget_) {
        Drop(std::prev(entries_.end()));
    }
    bytes_ += size;
    entries_.push_front(std::move(entry));
}

}  // namespace velquin
