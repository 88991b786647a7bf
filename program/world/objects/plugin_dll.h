// One loaded plug-in library.
#pragma once

#include <string>

#include "os/system/library.h"
#include "plugins/include/plugin_info.h"

namespace velquin {

class PluginDll {
  public:
    PluginDll() = default;
    ~PluginDll();
    PluginDll(const PluginDll&) = delete;
    PluginDll& operator=(const PluginDll&) = delete;

    // Loads the library by its plain name (a name with a folder is refused)
    // and, when it exports "GetDLLInfo", lets it fill the info once.
    bool Load(const std::string& fileName);
    void Unload();
    void* GetExport(const char* name) const;

    const std::string& FileName() const { return fileName_; }
    const PluginInfo& Info() const { return info_; }

  private:
    os::LibraryHandle module_ = nullptr;
    PluginInfo info_{};
    std::string fileName_;
};

}  // namespace velquin
