/*
 * Holds one library handle from Load until Unload or the destructor; a second Load frees the first
 * library before it tries the new one.
 */
#include "program/world/objects/plugin_dll.h"

namespace velquin {

PluginDll::~PluginDll() {
    Unload();
}

bool PluginDll::Load(const std::string& fileName) {
    Unload();
    module_ = os::LoadLibrary(fileName);
    if (module_ == nullptr) {
        return false;
    }
    fileName_ = fileName;
    // Reset, so a library without GetDLLInfo does not keep the info of the one before.
    info_ = PluginInfo{};
    if (auto getInfo = reinterpret_cast<GetDLLInfoFunction>(GetExport("GetDLLInfo"))) {
        getInfo(&info_);
    }
    return true;
}

void PluginDll::Unload() {
    os::FreeLibrary(module_);
    module_ = nullptr;
}

void* PluginDll::GetExport(const char* name) const {
    return os::GetProcAddress(module_, name);
}

}  // namespace velquin
