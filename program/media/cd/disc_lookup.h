// The look-up of the game's disc. On this system a disc is a folder: its
// volume label in the file "volume.label" and its audio tracks as
// "track02.wav", "track03.wav" and so on. A mounted CD that holds those files
// is found the same way as a folder copied to the hard disk.
//
// The places searched, in order: the folder the registry value "CD Path"
// remembers, the folders that VELQUIN_CD_DIRS lists (separated by ':'), then
// the folders of the optical-disc mount points (/media/*/*, /run/media/*/*,
// /mnt/*). Folder names are only ever opened as folders.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace velquin {

inline constexpr std::string_view kGameDiscLabel = "QUESSA";
inline constexpr std::string_view kDiscLabelFile = "volume.label";
inline constexpr std::string_view kDiscRegistryKey = "Software\\Gildmoor\\Velquin";
inline constexpr std::string_view kDiscPathValue = "CD Path";

// A folder whose entries `depth` levels down are candidate discs.
struct MountRoot {
    std::filesystem::path folder;
    int depth = 1;
};

struct DiscPlaces {
    std::vector<std::filesystem::path> listed;
    std::vector<MountRoot> mountRoots;
};

// The places of this machine: VELQUIN_CD_DIRS and the usual mount points.
DiscPlaces SystemDiscPlaces();

// Whether the folder's label file holds `label` (ignoring case and the
// white space around it).
bool FolderHasLabel(const std::filesystem::path& folder, std::string_view label);

// Remembers whether the disc was found and in which folder.
class DiscLookup {
  public:
    explicit DiscLookup(DiscPlaces places) : places_(std::move(places)) {}

    // Without searching: the answer of the last search. Searching: "CD Path"
    // first; when it names a folder that holds another disc, nothing else is
    // tried. When it is empty or names no disc at all, the listed folders and
    // then the mounts are tried, and the folder found is written to "CD Path".
    // A disc once found stays found.
    bool Find(bool search);
    const std::filesystem::path& Folder() const { return folder_; }

  private:
    bool Accept(const std::filesystem::path& folder);
    std::vector<std::filesystem::path> Candidates() const;

    DiscPlaces places_;
    std::filesystem::path folder_;
    bool found_ = false;
};

// The program's look-up, over the places of this machine.
DiscLookup& GameDiscLookup();

// Whether the game's disc is present (searching its places when asked to).
bool FindGameCD(bool search);

}  // namespace velquin
