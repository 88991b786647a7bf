/*
 * Counts the uses of plug-ins by name while holding a single registry use per entry, however high
 * its count goes. AddRef and ReadRef take that registry use, Purge and Clear give it back, and
 * TakeFrom moves it along with the entry. Release only lowers a count, so an AddRef before the
 * next Purge revives the plug-in without loading it again.
 */
#include "program/world/objects/plugin_ref_list.h"

#include <algorithm>
#include <string_view>

#include "program/core/saved_file.h"
#include "program/world/objects/plugin_registry.h"

namespace velquin {
namespace {

char FoldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) { return FoldCase(x) == FoldCase(y); });
}

}  // namespace

std::list<PluginRefList::Ref>::iterator PluginRefList::Find(const char* fileName) {
    if (fileName == nullptr) {
        return refs_.end();
    }
    return std::ranges::find_if(
        refs_, [fileName](const Ref& ref) { return EqualIgnoringCase(ref.fileName, fileName); });
}

bool PluginRefList::AddRef(const char* fileName) {
    auto found = Find(fileName);
    if (found != refs_.end()) {
        ++found->useCount;
        return true;
    }
    // Find gives end() for a null name as well, so null has to be caught here, before a
    // std::string is built from it.
    if (fileName == nullptr || !registry_.AddPlugin(fileName)) {
        return false;
    }
    refs_.push_back({fileName, 1});
    return true;
}

void PluginRefList::Release(const char* fileName) {
    auto found = Find(fileName);
    if (found != refs_.end()) {
        --found->useCount;
    }
}

void PluginRefList::Purge() {
    for (auto ref = refs_.begin(); ref != refs_.end();) {
        if (ref->useCount < 1) {
            // The registry compares case, so the stored spelling must be used: after AddRef of
            // "Npc.dll" and "NPC.DLL" the entry counts 2, but the registry knows only "Npc.dll".
            registry_.ReleasePlugin(ref->fileName.c_str());
            ref = refs_.erase(ref);
        } else {
            ++ref;
        }
    }
}

void PluginRefList::Clear() {
    for (const Ref& ref : refs_) {
        registry_.ReleasePlugin(ref.fileName.c_str());
    }
    refs_.clear();
}

void PluginRefList::Save(SaveBuffer& out) const {
    out.U32(static_cast<uint32_t>(refs_.size()));
    for (const Ref& ref : refs_) {
        out.U32(static_cast<uint32_t>(ref.fileName.size()));
        out.Bytes(ref.fileName.data(), ref.fileName.size());
        out.U32(static_cast<uint32_t>(ref.useCount));
    }
}

bool PluginRefList::Load(ByteReader& in) {
    Clear();
    uint32_t count = 0;
    if (!ReadU32(in, count)) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadRef(in)) {
            return false;
        }
    }
    return true;
}

void PluginRefList::TakeFrom(PluginRefList& from) {
    Clear();
    refs_.swap(from.refs_);
}

bool PluginRefList::ReadRef(ByteReader& in) {
    uint32_t length = 0;
    std::string name;
    uint32_t useCount = 0;
    // The length is checked before ReadText uses it, so a damaged one cannot ask for gigabytes. A
    // zero byte would cut the name short in the C string given to AddPlugin.
    if (!ReadU32(in, length) || length > kMaxSavedName || !ReadText(in, length, name) ||
        name.find('\0') != std::string::npos || !ReadU32(in, useCount)) {
        return false;
    }
    // The entry has been read to its end, so one that is left out does not disturb the reading of
    // the next.
    if (registry_.AddPlugin(name.c_str())) {
        refs_.push_back({std::move(name), static_cast<int32_t>(useCount)});
    }
    return true;
}

}  // namespace velquin
