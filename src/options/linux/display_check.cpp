#include "options/command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <dlfcn.h>

namespace vestrix::options {

namespace {

bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// Whether the X display named by DISPLAY answers, asked through the X
// library the window's platform plugin uses (looked up, not linked: a
// system without it has no X to ask). Unknown counts as reachable.
bool XDisplayAnswers() {
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (xcb == nullptr) return true;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  const auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
  const auto hasError = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
  bool answers = true;
  if (connect != nullptr && hasError != nullptr && disconnect != nullptr) {
    void* connection = connect(nullptr, nullptr);
    answers = connection != nullptr && hasError(connection) == 0;
    if (connection != nullptr) disconnect(connection);
  }
  ::dlclose(xcb);
  return answers;
}

}  // namespace

// Qt aborts (SIGABRT, exit 134) when the display it should use does not
// answer: asked first, and said in one line.
bool CheckDisplay(const ProgramInfo& info) {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::string(platform) != "xcb") return true;
  if (Set("WAYLAND_DISPLAY") && !(platform != nullptr && std::string(platform) == "xcb")) return true;
  if (!Set("DISPLAY")) {
    std::fprintf(stderr,
                 "%s: no display: set DISPLAY or WAYLAND_DISPLAY, or QT_QPA_PLATFORM=offscreen to run without one\n",
                 info.name.c_str());
    return false;
  }
  if (XDisplayAnswers()) return true;
  std::fprintf(stderr, "%s: the display %s does not answer: is the X server running, and may this user use it?\n",
               info.name.c_str(), std::getenv("DISPLAY"));
  return false;
}

}  // namespace vestrix::options
