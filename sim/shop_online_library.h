// The shop-online library's side of the machine: the stand-in wbplug01.dll forwards its module
// entry and its entry point here, so that every machine part they touch is made by code that
// stays loaded.
#pragma once

namespace sim {

// Whether the library may load: the fault switch "wbplug01.dll" makes its module entry refuse,
// as on a machine without the library.
bool shop_online_library_loads();

// The entry point ShowShopOnline, recorded in the call log (target: the section; detail: whether
// a host was given, the configuration file, the option's section). The fault switch
// "ShowShopOnline" makes it answer false, or, with an error other than 0, throw a
// std::system_error of that error. Otherwise it answers true.
bool show_shop_online(const void* host, const char* section, const char* config_file,
                      const char* option_section);

}  // namespace sim
