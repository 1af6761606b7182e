// A pointer and a keyboard for a Wayland desktop that has no input devices (a headless sway):
// a virtual pointer (wlroots' zwlr_virtual_pointer_v1) and a virtual keyboard
// (zwp_virtual_keyboard_v1) that stay plugged in while this program runs. The seat then offers
// clients a pointer, so that the compositor's own cursor commands (`swaymsg seat ... cursor
// set|press|release`) reach the window under it, and a keyboard that stays, so that the keys a
// short-lived typist (wtype) sends reach a window that already listens: a keyboard of its own
// alone would come and go with each run, and its first key with it. Prints "ready" once the
// compositor has both devices, then waits until it is ended.
// The protocols' requests are described here by hand, as their generated code would describe
// them: their descriptions are not installed with the compositor.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>

namespace {

const wl_interface* noTypes[8] = {};

const wl_message pointerRequests[] = {
    {"motion", "uff", noTypes},   {"motion_absolute", "uuuuu", noTypes},
    {"button", "uuu", noTypes},   {"axis", "uuf", noTypes},
    {"frame", "", noTypes},       {"axis_source", "u", noTypes},
    {"axis_stop", "uu", noTypes}, {"axis_discrete", "uufi", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface pointerInterface = {"zwlr_virtual_pointer_v1", 1, 9,
                                       pointerRequests,           0, nullptr};

const wl_interface* createTypes[] = {&wl_seat_interface, &pointerInterface};
const wl_message managerRequests[] = {
    {"create_virtual_pointer", "?on", createTypes},
    {"destroy", "", noTypes},
};
const wl_interface managerInterface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, managerRequests, 0, nullptr};

const wl_message keyboardRequests[] = {
    {"keymap", "uhu", noTypes},
    {"key", "uuu", noTypes},
    {"modifiers", "uuuu", noTypes},
    {"destroy", "", noTypes},
};
const wl_interface keyboardInterface = {"zwp_virtual_keyboard_v1", 1, 4,
                                        keyboardRequests,          0, nullptr};
const wl_interface* keyboardCreateTypes[] = {&wl_seat_interface, &keyboardInterface};
const wl_message keyboardManagerRequests[] = {
    {"create_virtual_keyboard", "on", keyboardCreateTypes},
};
const wl_interface keyboardManagerInterface = {"zwp_virtual_keyboard_manager_v1", 1, 1,
                                               keyboardManagerRequests,           0, nullptr};

struct Globals {
  wl_proxy* manager = nullptr;
  wl_proxy* keyboards = nullptr;
  wl_seat* seat = nullptr;
};

void announced(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, managerInterface.name) == 0)
    globals->manager =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &managerInterface, 1));
  else if (std::strcmp(interface, keyboardManagerInterface.name) == 0)
    globals->keyboards =
        static_cast<wl_proxy*>(wl_registry_bind(registry, name, &keyboardManagerInterface, 1));
  else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals->seat)
    globals->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}
void removed(void*, wl_registry*, uint32_t) {}
const wl_registry_listener registryListener = {announced, removed};

}  // namespace

int main() {
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "wayland-pointer: no Wayland display\n");
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registryListener, &globals);
  wl_display_roundtrip(display);
  if (!globals.manager || !globals.keyboards || !globals.seat) {
    std::fprintf(stderr,
                 "wayland-pointer: the compositor offers no virtual pointers or keyboards\n");
    return 1;
  }
  wl_proxy* pointer =
      wl_proxy_marshal_constructor(globals.manager, 0, &pointerInterface, globals.seat, nullptr);
  wl_proxy* keyboard =
      wl_proxy_marshal_constructor(globals.keyboards, 0, &keyboardInterface, globals.seat, nullptr);
  wl_display_roundtrip(display);
  if (!pointer || !keyboard || wl_display_get_error(display) != 0) {
    std::fprintf(stderr, "wayland-pointer: the compositor refused the devices\n");
    return 1;
  }
  std::printf("ready\n");
  std::fflush(stdout);
  while (wl_display_dispatch(display) != -1) {
  }
  return 0;
}
