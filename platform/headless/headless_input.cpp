// Headless input: keys, mouse and joysticks come from the test script.
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/headless/headless_input.h"

// headless_input_fail casts its enum to input_call, so both must list the calls in the same order;
// pinning get_state, the last one here, to the same number in both catches a call added or moved
// in only one.
static_assert(static_cast<int>(headless_input_call::get_state) ==
              static_cast<int>(input_call::get_state));

namespace {

// One scripted joystick. Reads see `live` directly, or, when needs_poll is set, only the copy the
// last poll took into `polled`.
struct scripted_joystick {
    std::string name;
    bool attached = true;       // false once removed; the index stays taken
    bool needs_poll = false;    // state moves only at a poll
    joystick_raw_state live{};  // what the script set
    joystick_raw_state polled{};// what the last poll took in
    // Every poll of an attached joystick counts, including those that report no effect.
    int polls = 0;
};

// A joystick's index is its device id; entries are never erased, so ids already given out stay
// valid after removal or reset.
std::vector<scripted_joystick> joysticks;  // in enumeration order, by index

// Null for any index out of range, so the setters and hooks ignore bad indices.
scripted_joystick* joystick_at(int index) {
    if (index < 0 || index >= static_cast<int>(joysticks.size())) return nullptr;
    return &joysticks[index];
}

// Zero axes and buttons, and -1, the centred value, in every hat.
void centre(joystick_raw_state& state) {
    state = {};
    for (int32_t& hat : state.hats) hat = -1;
}

// Only data1 differs between slots: it is index + 1, so index 0 gives 1 and index 2 gives 3.
plat_guid instance_guid(int index) {
    return plat_guid{static_cast<uint32_t>(index + 1), 0x4844, 0x4A53, {'h', 'e', 'a', 'd', 'l', 'e', 's', 's'}};
}

}  // namespace

void headless_input_reset() {
    common_input_release_all();
    common_input_clear_pending();
    for (int call = 0; call < static_cast<int>(input_call::count); ++call)
        common_input_fail(static_cast<input_call>(call), PLAT_OK);
    // Keep the slots so open devices stay well-defined; they now read as lost.
    for (scripted_joystick& joystick : joysticks) joystick.attached = false;
}

void headless_input_set_key(uint8_t code, bool down) { common_input_key(code, down); }

void headless_input_move_mouse(int32_t dx, int32_t dy, int32_t dz) {
    common_input_mouse_motion(dx, dy, dz);
}

void headless_input_set_mouse_button(int button, bool down) {
    common_input_mouse_button(button, down);
}

// Both copies start centred, so a needs_poll joystick read before its first poll shows centred
// hats, not zeros.
int headless_input_add_joystick(const char* product_name, bool needs_poll) {
    scripted_joystick joystick;
    joystick.name = product_name ? product_name : "";
    joystick.needs_poll = needs_poll;
    centre(joystick.live);
    centre(joystick.polled);
    joysticks.push_back(joystick);
    return static_cast<int>(joysticks.size()) - 1;
}

void headless_input_remove_joystick(int index) {
    if (scripted_joystick* joystick = joystick_at(index)) joystick->attached = false;
}

// Writes only `live`, so a needs_poll joystick shows the value after its next poll; axis numbers
// out of range are ignored.
void headless_input_set_joystick_axis(int index, int axis, int32_t value) {
    scripted_joystick* joystick = joystick_at(index);
    if (joystick && axis >= 0 && axis < JOYSTICK_AXIS_COUNT) joystick->live.axes[axis] = value;
}

void headless_input_set_joystick_hat(int index, int hat, int32_t value) {
    scripted_joystick* joystick = joystick_at(index);
    if (joystick && hat >= 0 && hat < JOYSTICK_HAT_COUNT) joystick->live.hats[hat] = value;
}

void headless_input_set_joystick_button(int index, int button, bool down) {
    scripted_joystick* joystick = joystick_at(index);
    if (joystick && button >= 0 && button < JOYSTICK_BUTTON_COUNT)
        joystick->live.buttons[button] = down ? 1 : 0;
}

int headless_input_poll_count(int index) {
    scripted_joystick* joystick = joystick_at(index);
    return joystick ? joystick->polls : 0;
}

void headless_input_fail(headless_input_call call, int32_t code) {
    common_input_fail(static_cast<input_call>(call), code);
}

int32_t headless_input_live_objects() { return common_input_live_objects(); }
int32_t headless_input_acquired_devices() { return common_input_acquired_devices(); }
bool headless_input_mouse_captured() { return common_input_mouse_acquired(); }

// --- back end hooks ---------------------------------------------------------------------

int32_t backend_input_open() { return PLAT_OK; }
void backend_input_close() {}
void backend_input_pump() {}
void backend_input_mouse_acquire_changed() {}

// Removed joysticks are skipped, so the listing can have gaps in index order; all entries share
// one product identifier.
std::vector<joystick_listing> backend_input_joysticks() {
    std::vector<joystick_listing> listing;
    for (int i = 0; i < static_cast<int>(joysticks.size()); ++i) {
        if (!joysticks[i].attached) continue;
        plat_guid product{0x0001, 0x4844, 0x5052, {}};
        listing.push_back({instance_guid(i), product, joysticks[i].name});
    }
    return listing;
}

// A removed joystick is never matched, so opening it fails with PLAT_ERR_NO_DEVICE although its
// slot remains.
int32_t backend_input_joystick_open(const plat_guid& guid_instance, int32_t* id) {
    for (int i = 0; i < static_cast<int>(joysticks.size()); ++i) {
        if (joysticks[i].attached && plat_guid_equal(instance_guid(i), guid_instance)) {
            *id = i;
            return PLAT_OK;
        }
    }
    return PLAT_ERR_NO_DEVICE;
}

void backend_input_joystick_close(int32_t) {}

// A detached joystick reports lost without counting; an attached one counts the poll, then either
// reports no effect or copies live into polled.
int32_t backend_input_joystick_poll(int32_t id) {
    scripted_joystick* joystick = joystick_at(id);
    if (!joystick || !joystick->attached) return PLAT_ERR_INPUT_LOST;
    ++joystick->polls;
    if (!joystick->needs_poll) return PLAT_INPUT_NOEFFECT;
    joystick->polled = joystick->live;
    return PLAT_OK;
}

// Lost once detached, even for an id opened earlier.
int32_t backend_input_joystick_read(int32_t id, joystick_raw_state* out) {
    scripted_joystick* joystick = joystick_at(id);
    if (!joystick || !joystick->attached) return PLAT_ERR_INPUT_LOST;
    *out = joystick->needs_poll ? joystick->polled : joystick->live;
    return PLAT_OK;
}
