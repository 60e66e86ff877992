#pragma once
// The sound server's client library, opened when the first clip plays rather
// than when the program starts: a calculator that is never clicked, or whose
// user has no sound server, keeps neither the library nor the codecs it drags
// in. The declarations come from the library's own headers; only the
// functions below are taken from it.

#include <pulse/pulseaudio.h>

#include <optional>

namespace nimbrel {

// Every function the output calls, one line each.
#define NIMBREL_PULSE_FUNCTIONS(X) \
  X(pa_channel_map_init_extend)    \
  X(pa_context_connect)            \
  X(pa_context_disconnect)         \
  X(pa_context_get_state)          \
  X(pa_context_new_with_proplist)  \
  X(pa_context_set_state_callback) \
  X(pa_context_unref)              \
  X(pa_frame_size)                 \
  X(pa_operation_unref)            \
  X(pa_proplist_free)              \
  X(pa_proplist_new)               \
  X(pa_proplist_sets)              \
  X(pa_sample_spec_valid)          \
  X(pa_stream_begin_write)         \
  X(pa_stream_cancel_write)        \
  X(pa_stream_connect_playback)    \
  X(pa_stream_disconnect)          \
  X(pa_stream_drain)               \
  X(pa_stream_get_state)           \
  X(pa_stream_get_timing_info)     \
  X(pa_stream_new_with_proplist)   \
  X(pa_stream_set_state_callback)  \
  X(pa_stream_set_write_callback)  \
  X(pa_stream_unref)               \
  X(pa_stream_update_timing_info)  \
  X(pa_stream_write)               \
  X(pa_threaded_mainloop_free)     \
  X(pa_threaded_mainloop_get_api)  \
  X(pa_threaded_mainloop_new)      \
  X(pa_threaded_mainloop_set_name) \
  X(pa_threaded_mainloop_start)    \
  X(pa_threaded_mainloop_stop)     \
  X(pa_usec_to_bytes)

// The functions, each under its own name.
struct PulseLibrary {
#define NIMBREL_PULSE_POINTER(name) decltype(&::name) name = nullptr;
  NIMBREL_PULSE_FUNCTIONS(NIMBREL_PULSE_POINTER)
#undef NIMBREL_PULSE_POINTER
};

// Opens `file` and finds every function in it. Nothing when the library is
// missing or lacks one of them: the program then stays silent. The library
// stays loaded for the rest of the program once found.
std::optional<PulseLibrary> LoadPulseLibrary(const char* file) noexcept;

}  // namespace nimbrel
