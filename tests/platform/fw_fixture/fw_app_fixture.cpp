// A library with an application object, as a plug-in has: the framework tests load it and ask
// what its application saw.
#include <string>

#include "fw/app.h"

namespace {

// Built by dynamic initialisation, before the module entry runs.
const std::string statically_built = std::string("bu") + "ilt";
int init_calls = 0;
bool saw_static_data = false;

class FixtureApp : public CWinApp {
public:
    BOOL InitInstance() override {
        ++init_calls;
        saw_static_data = statically_built == "built";
        return TRUE;
    }
};

FixtureApp the_app;

}  // namespace

PT_FRAMEWORK_MODULE_ENTRY()

#define FIXTURE_EXPORT extern "C" __attribute__((visibility("default")))

FIXTURE_EXPORT int fixture_init_calls() { return init_calls; }
FIXTURE_EXPORT bool fixture_saw_static_data() { return saw_static_data; }
FIXTURE_EXPORT HINSTANCE fixture_resource_handle() { return AfxGetResourceHandle(); }
FIXTURE_EXPORT void fixture_set_resource_handle(HINSTANCE module) { AfxSetResourceHandle(module); }
FIXTURE_EXPORT HINSTANCE fixture_instance_handle() { return AfxGetInstanceHandle(); }
FIXTURE_EXPORT const char* fixture_app_name() { return AfxGetAppName(); }
FIXTURE_EXPORT bool fixture_on_app_thread() { return AfxGetThread() != nullptr; }
FIXTURE_EXPORT bool fixture_app_is_own() { return AfxGetApp() == &the_app; }
