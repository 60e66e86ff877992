#include "sound/pulse_output.h"

#include <sys/eventfd.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "sound/fade.h"
#include "sound/pulse_library.h"
#include "sound/wave.h"

namespace nimbrel {
namespace {

// The latency the server is asked to keep between a stream and the sink:
// small, so that the first sample is heard right after the click and a cut
// clip falls silent soon after. A clip is short and already in memory, so the
// whole of it goes to the server as soon as its stream is up: a busy machine
// that keeps this process from running for a moment leaves no gap in a word.
constexpr pa_usec_t kBufferAhead = 80 * PA_USEC_PER_MSEC;

// A clip cut while it plays fades out (fade.h) from this far past where the
// server was reading it when asked: far enough that the faded frames are in
// place before the server reads that far, whether it mixes ahead and can go
// back (PulseAudio) or hands on what it has read at once (PipeWire), so that
// the fade follows on the very frame heard before it.
constexpr pa_usec_t kFadeLead = 20 * PA_USEC_PER_MSEC;
// How long after the fade should have been heard a cut stream is let go, in
// case the server is slow to say it has drained.
constexpr pa_usec_t kFadeGrace = 50 * PA_USEC_PER_MSEC;

constexpr char kAppName[] = "Nimbrel";
constexpr char kAppId[] = "nimbrel";
// The key under which the server keeps the volume of Nimbrel's voice, so a
// user can turn it down or off without touching other programs or the
// desktop's "System Sounds". PulseAudio takes it as given. PipeWire's session
// manager ignores it and keys a stream by its media role, when it has one,
// before its application id: so the streams carry no role at all (as event
// sounds they would share the one "System Sounds" volume), and it comes to
// the same key from the application id.
constexpr char kRestoreKey[] = "module-stream-restore.id";
constexpr char kRestoreId[] = "sink-input-by-application-id:nimbrel";

// The samples belong to the executable image; the server reads them in place.
void KeepBytes(void*) {}

}  // namespace

// The background half. Requests cross from the caller's thread under a mutex
// of their own and an eventfd wakes the loop, so the caller never takes the
// main loop's lock and never waits while the loop talks to the server, nor
// while the library is read from disk: a starter thread opens the library and
// starts the loop, and the first request waits on the eventfd meanwhile.
// Only the starter writes `lib_`, `mainloop_` and `wake_`, before the loop
// runs; everything after `wake_` is touched by the loop thread only.
class PulseOutput::Loop {
 public:
  explicit Loop(const char* library) : library_(library) {}
  ~Loop();
  Loop(const Loop&) = delete;
  Loop& operator=(const Loop&) = delete;

  bool Start();
  void Post(const ClipSound* sound);

 private:
  void Run();  // the starter thread
  pa_proplist* Props(std::initializer_list<std::pair<const char*, const char*>> entries);
  static void OnWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self);
  static void OnContextState(pa_context* context, void* self);
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* self);
  static void OnDrained(pa_stream* stream, int success, void* self);
  static void OnDroppedStreamState(pa_stream* stream, void* self);
  struct Fading;
  static void OnCutTiming(pa_stream* stream, int success, void* self);
  static void OnFaded(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* fading);

  void TakeRequest();
  void Connect();
  void StartStream();
  bool WriteInPlace();
  bool WriteWidened();
  void CutStream();
  void DropStream();
  void Disconnect(pa_stream* stream);
  Fading* FadingOf(pa_stream* stream);
  void EndFading(Fading* fading);
  void DropContext();

  std::mutex requestMutex_;
  bool requested_ = false;
  std::optional<ClipSound> request_;

  const char* library_;
  int wakeFd_ = -1;
  std::thread starter_;

  PulseLibrary lib_;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_io_event* wake_ = nullptr;

  pa_context* context_ = nullptr;
  std::optional<ClipSound> waiting_;  // for the connection to become ready
  pa_stream* stream_ = nullptr;
  std::span<const unsigned char> samples_;                   // of the clip in stream_
  std::shared_ptr<const std::vector<unsigned char>> owner_;  // of samples_, when not the program's own
  bool widen_ = false;                                       // 8-bit samples, sent as 16-bit ones
  std::size_t channels_ = 0;
  int rate_ = 0;
  std::size_t written_ = 0;  // bytes of samples_
  // Streams cut while they played, falling silent before they go.
  struct Fading {
    Loop* loop;
    pa_stream* stream;
    std::span<const unsigned char> samples;
    std::shared_ptr<const std::vector<unsigned char>> owner;
    bool widen;
    std::size_t channels;
    int rate;
    std::size_t end;  // bytes the server holds of it, as 16-bit samples
    pa_time_event* timer = nullptr;
  };
  std::vector<std::unique_ptr<Fading>> fading_;
  // Streams let go before the server had set them up; each goes once it has.
  std::vector<pa_stream*> dropping_;
};

bool PulseOutput::Loop::Start() {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) return false;
  try {
    starter_ = std::thread(&Loop::Run, this);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

// Without the library or a loop the requests pile up unread in the eventfd's
// counter, and the program is silent.
void PulseOutput::Loop::Run() {
  auto library = LoadPulseLibrary(library_);
  if (!library) return;
  lib_ = *library;
  mainloop_ = lib_.pa_threaded_mainloop_new();
  if (!mainloop_) return;
  pa_mainloop_api* api = lib_.pa_threaded_mainloop_get_api(mainloop_);
  // Requests already posted have left the eventfd readable: the loop takes
  // them as soon as it runs.
  wake_ = api->io_new(api, wakeFd_, PA_IO_EVENT_INPUT, OnWake, this);
  if (!wake_) return;
  lib_.pa_threaded_mainloop_set_name(mainloop_, "nimbrel-sound");
  lib_.pa_threaded_mainloop_start(mainloop_);
}

PulseOutput::Loop::~Loop() {
  if (starter_.joinable()) starter_.join();
  if (mainloop_) {
    lib_.pa_threaded_mainloop_stop(mainloop_);  // joins the thread; all is ours again
    DropStream();
    DropContext();
    if (wake_) lib_.pa_threaded_mainloop_get_api(mainloop_)->io_free(wake_);
    lib_.pa_threaded_mainloop_free(mainloop_);
  }
  if (wakeFd_ >= 0) close(wakeFd_);
}

void PulseOutput::Loop::Post(const ClipSound* sound) {
  // Copied, and the request it replaces let go, outside the lock, which the
  // loop thread takes too.
  std::optional<ClipSound> request;
  if (sound) request = *sound;
  {
    std::lock_guard lock(requestMutex_);
    requested_ = true;
    request_.swap(request);
  }
  const std::uint64_t one = 1;
  // Cannot block: the descriptor is non-blocking and the counter never fills.
  [[maybe_unused]] const auto ignored = write(wakeFd_, &one, sizeof one);
}

void PulseOutput::Loop::OnWake(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self) {
  std::uint64_t count;
  [[maybe_unused]] const auto ignored = read(fd, &count, sizeof count);
  static_cast<Loop*>(self)->TakeRequest();
}

void PulseOutput::Loop::TakeRequest() {
  {
    std::lock_guard lock(requestMutex_);
    if (!requested_) return;
    requested_ = false;
    waiting_ = std::exchange(request_, std::nullopt);
  }
  CutStream();  // the newest click wins
  if (!waiting_) return;
  // A connection that failed or was lost is made again, so sound comes back
  // with the next click once the server does.
  if (context_ && !PA_CONTEXT_IS_GOOD(lib_.pa_context_get_state(context_))) DropContext();
  if (!context_) Connect();
  if (context_ && lib_.pa_context_get_state(context_) == PA_CONTEXT_READY) StartStream();
}

pa_proplist* PulseOutput::Loop::Props(std::initializer_list<std::pair<const char*, const char*>> entries) {
  pa_proplist* props = lib_.pa_proplist_new();
  for (const auto& [key, value] : entries) lib_.pa_proplist_sets(props, key, value);
  return props;
}

void PulseOutput::Loop::Connect() {
  pa_proplist* props = Props({{PA_PROP_APPLICATION_NAME, kAppName},
                              {PA_PROP_APPLICATION_ID, kAppId},
                              {PA_PROP_APPLICATION_ICON_NAME, kAppId}});
  pa_mainloop_api* api = lib_.pa_threaded_mainloop_get_api(mainloop_);
  context_ = lib_.pa_context_new_with_proplist(api, kAppName, props);
  lib_.pa_proplist_free(props);
  if (!context_) return;
  lib_.pa_context_set_state_callback(context_, OnContextState, this);
  // A calculator does not start a sound server of its own.
  if (lib_.pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    DropContext();
  }
}

void PulseOutput::Loop::OnContextState(pa_context* context, void* self) {
  auto* loop = static_cast<Loop*>(self);
  if (context != loop->context_) return;
  const pa_context_state_t state = loop->lib_.pa_context_get_state(context);
  if (state == PA_CONTEXT_READY) {
    if (loop->waiting_) loop->StartStream();
  } else if (!PA_CONTEXT_IS_GOOD(state)) {
    // The server is gone or never came: stay silent until the next click.
    loop->DropStream();
    loop->waiting_.reset();
  }
}

void PulseOutput::Loop::StartStream() {
  const ClipSound sound = std::move(*waiting_);
  waiting_.reset();
  // Every clip goes to the server as 16-bit samples. A server fills a gap in
  // a stream (the end of a drained one, or an underrun on a busy machine) with
  // zero bytes, and pipewire-pulse does so whatever the format: to 8-bit
  // unsigned samples a zero is not silence but the lowest value, heard as a
  // loud click. In 16 bits it is silence on every server.
  const pa_sample_spec format{
      PA_SAMPLE_S16LE,
      static_cast<std::uint32_t>(sound.sampleRate),
      static_cast<std::uint8_t>(sound.channels),
  };
  pa_channel_map map;
  if (sound.channels < 1 || sound.channels > static_cast<int>(PA_CHANNELS_MAX) || !lib_.pa_sample_spec_valid(&format) ||
      !lib_.pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_WAVEEX)) {
    return;
  }
  // The server takes whole frames only; a stray byte at the end is dropped.
  const bool widen = sound.width == SampleWidth::U8;
  const std::size_t frame = widen ? format.channels : lib_.pa_frame_size(&format);
  const auto samples = sound.samples.first(sound.samples.size() / frame * frame);
  if (samples.empty()) return;

  // Named after its first clip: a sequence's stream is that of the key it follows.
  const std::string name = "clip " + std::to_string(sound.clips.empty() ? kNoClip : sound.clips.front());
  pa_proplist* props = Props({{PA_PROP_MEDIA_NAME, name.c_str()}, {kRestoreKey, kRestoreId}});
  stream_ = lib_.pa_stream_new_with_proplist(context_, name.c_str(), &format, &map, props);
  lib_.pa_proplist_free(props);
  if (!stream_) return;
  samples_ = samples;
  owner_ = sound.owner;
  widen_ = widen;
  channels_ = format.channels;
  rate_ = sound.sampleRate;
  written_ = 0;
  lib_.pa_stream_set_write_callback(stream_, OnWrite, this);

  pa_buffer_attr attr;
  attr.maxlength = static_cast<std::uint32_t>(-1);
  attr.tlength = static_cast<std::uint32_t>(lib_.pa_usec_to_bytes(kBufferAhead, &format));
  attr.prebuf = static_cast<std::uint32_t>(-1);
  attr.minreq = static_cast<std::uint32_t>(-1);
  attr.fragsize = static_cast<std::uint32_t>(-1);
  if (lib_.pa_stream_connect_playback(stream_, nullptr, &attr, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr) < 0) {
    DropStream();
  }
}

void PulseOutput::Loop::OnWrite(pa_stream* stream, std::size_t /*bytes*/, void* self) {
  auto* loop = static_cast<Loop*>(self);
  if (stream != loop->stream_) return;
  const std::size_t left = loop->samples_.size() - loop->written_;
  if (left > 0 && !(loop->widen_ ? loop->WriteWidened() : loop->WriteInPlace())) {
    loop->DropStream();
    return;
  }
  if (loop->written_ == loop->samples_.size()) {
    loop->lib_.pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (pa_operation* op = loop->lib_.pa_stream_drain(stream, OnDrained, self)) {
      loop->lib_.pa_operation_unref(op);
    }
  }
}

// 16-bit samples go from the executable image as they are; composed ones
// are copied by the library, as they go when the stream does.
bool PulseOutput::Loop::WriteInPlace() {
  const std::size_t n = samples_.size() - written_;
  if (lib_.pa_stream_write(stream_, samples_.data() + written_, n, owner_ ? nullptr : KeepBytes, 0, PA_SEEK_RELATIVE) <
      0) {
    return false;
  }
  written_ += n;
  return true;
}

// 8-bit samples are widened straight into the library's own buffers, as many
// as the rest of the clip takes.
bool PulseOutput::Loop::WriteWidened() {
  const std::size_t frame = 2 * channels_;
  while (written_ < samples_.size()) {
    std::size_t n = 2 * (samples_.size() - written_);
    void* buffer = nullptr;
    if (lib_.pa_stream_begin_write(stream_, &buffer, &n) < 0 || !buffer) return false;
    n = std::min(n / frame * frame, 2 * (samples_.size() - written_));
    if (n == 0) {
      lib_.pa_stream_cancel_write(stream_);
      return false;  // a buffer smaller than one frame: the library is out of memory
    }
    WidenU8ToS16le(samples_.subspan(written_, n / 2), {static_cast<unsigned char*>(buffer), n});
    if (lib_.pa_stream_write(stream_, buffer, n, nullptr, 0, PA_SEEK_RELATIVE) < 0) return false;
    written_ += n / 2;
  }
  return true;
}

void PulseOutput::Loop::OnDrained(pa_stream* stream, int, void* self) {
  // The clip has run out, or has faded out. Letting the stream go leaves the
  // server nothing of ours to mix, and the loop sleeps until the next click.
  auto* loop = static_cast<Loop*>(self);
  if (stream == loop->stream_) {
    loop->DropStream();
    return;
  }
  if (Fading* fading = loop->FadingOf(stream)) loop->EndFading(fading);
}

PulseOutput::Loop::Fading* PulseOutput::Loop::FadingOf(pa_stream* stream) {
  for (const auto& fading : fading_) {
    if (fading->stream == stream) return fading.get();
  }
  return nullptr;
}

// A stream still being set up has played nothing yet and simply goes; one
// that plays is kept until the server says where it reads, so that its clip
// can fade out from there (OnCutTiming).
void PulseOutput::Loop::CutStream() {
  if (!stream_) return;
  if (written_ == 0 || lib_.pa_stream_get_state(stream_) != PA_STREAM_READY) {
    DropStream();
    return;
  }
  auto fading = std::make_unique<Fading>(
      Fading{this, stream_, samples_, owner_, widen_, channels_, rate_, widen_ ? 2 * written_ : written_});
  lib_.pa_stream_set_write_callback(stream_, nullptr, nullptr);
  pa_operation* op = lib_.pa_stream_update_timing_info(stream_, OnCutTiming, this);
  if (!op) {
    DropStream();
    return;
  }
  lib_.pa_operation_unref(op);
  stream_ = nullptr;
  samples_ = {};
  owner_.reset();
  widen_ = false;
  fading_.push_back(std::move(fading));
}

// The server's answer: the frames from a little past where it reads are
// replaced by the same frames fading out, and everything after them by
// silence. Without an answer the stream goes at once, as it always could.
void PulseOutput::Loop::OnCutTiming(pa_stream* stream, int success, void* self) {
  auto* loop = static_cast<Loop*>(self);
  Fading* fading = loop->FadingOf(stream);
  if (!fading) return;  // gone with its connection meanwhile
  const PulseLibrary& lib = loop->lib_;
  const pa_timing_info* info = success ? lib.pa_stream_get_timing_info(stream) : nullptr;
  if (!info || info->read_index_corrupt || info->read_index < 0) {
    loop->EndFading(fading);
    return;
  }
  const std::size_t frame = 2 * fading->channels;
  const std::size_t read = static_cast<std::size_t>(info->read_index) / frame;
  const std::size_t lead = static_cast<std::size_t>(kFadeLead * static_cast<pa_usec_t>(fading->rate) / PA_USEC_PER_SEC);
  const std::size_t from = read + lead;
  const std::size_t frames = fading->end / frame;
  if (from >= frames) return;  // over before a fade could begin: it drains as it is
  const std::vector<unsigned char> faded =
      FadeOut(fading->samples, fading->widen ? SampleWidth::U8 : SampleWidth::S16LE, static_cast<int>(fading->channels),
              from, FadeFrames(fading->rate), SampleWidth::S16LE);
  const std::size_t silent = fading->end - from * frame - faded.size();
  const std::vector<unsigned char> silence(silent, 0);
  if (lib.pa_stream_write(stream, faded.data(), faded.size(), nullptr, static_cast<std::int64_t>(from * frame),
                          PA_SEEK_ABSOLUTE) < 0 ||
      (silent > 0 && lib.pa_stream_write(stream, silence.data(), silent, nullptr, 0, PA_SEEK_RELATIVE) < 0)) {
    loop->EndFading(fading);
    return;
  }
  fading->samples = {};
  fading->owner.reset();  // the server holds what is left to hear
  if (pa_operation* op = lib.pa_stream_drain(stream, OnDrained, loop)) lib.pa_operation_unref(op);
  // Let go once the fade has been heard, even if the drain's answer is slow
  // to come: until the last faded frame, then the sink's own latency.
  const pa_usec_t heard =
      (from + faded.size() / frame - read) * PA_USEC_PER_SEC / static_cast<pa_usec_t>(fading->rate) + info->sink_usec +
      kFadeGrace;
  timeval when;
  gettimeofday(&when, nullptr);
  const pa_usec_t at = static_cast<pa_usec_t>(when.tv_usec) + heard;
  when.tv_sec += static_cast<time_t>(at / PA_USEC_PER_SEC);
  when.tv_usec = static_cast<suseconds_t>(at % PA_USEC_PER_SEC);
  pa_mainloop_api* api = lib.pa_threaded_mainloop_get_api(loop->mainloop_);
  fading->timer = api->time_new(api, &when, OnFaded, fading);
}

void PulseOutput::Loop::OnFaded(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
  auto* fading = static_cast<Fading*>(self);
  fading->loop->EndFading(fading);
}

void PulseOutput::Loop::EndFading(Fading* fading) {
  if (fading->timer) {
    pa_mainloop_api* api = lib_.pa_threaded_mainloop_get_api(mainloop_);
    api->time_free(fading->timer);
  }
  lib_.pa_stream_set_state_callback(fading->stream, nullptr, nullptr);
  Disconnect(fading->stream);
  for (auto f = fading_.begin(); f != fading_.end(); ++f) {
    if (f->get() == fading) {
      fading_.erase(f);
      break;
    }
  }
}

void PulseOutput::Loop::Disconnect(pa_stream* stream) {
  if (lib_.pa_stream_get_state(stream) == PA_STREAM_READY) lib_.pa_stream_disconnect(stream);
  lib_.pa_stream_unref(stream);
}

void PulseOutput::Loop::DropStream() {
  if (!stream_) return;
  pa_stream* stream = std::exchange(stream_, nullptr);
  samples_ = {};
  owner_.reset();
  widen_ = false;
  lib_.pa_stream_set_write_callback(stream, nullptr, nullptr);
  if (lib_.pa_stream_get_state(stream) == PA_STREAM_CREATING) {
    // The server has not answered yet, and until it has it refuses to let the
    // stream go: dropped now, the stream would come up on the server with
    // nobody to feed it and stay for as long as the connection does.
    lib_.pa_stream_set_state_callback(stream, OnDroppedStreamState, this);
    dropping_.push_back(stream);
    return;
  }
  Disconnect(stream);
}

void PulseOutput::Loop::OnDroppedStreamState(pa_stream* stream, void* self) {
  auto* loop = static_cast<Loop*>(self);
  const pa_stream_state_t state = loop->lib_.pa_stream_get_state(stream);
  if (state == PA_STREAM_CREATING || state == PA_STREAM_UNCONNECTED) return;
  loop->lib_.pa_stream_set_state_callback(stream, nullptr, nullptr);
  if (state == PA_STREAM_READY) loop->lib_.pa_stream_disconnect(stream);
  std::erase(loop->dropping_, stream);
  loop->lib_.pa_stream_unref(stream);  // the library holds its own reference during the callback
}

void PulseOutput::Loop::DropContext() {
  // The server ends every stream of a connection with it.
  while (!fading_.empty()) EndFading(fading_.back().get());
  for (pa_stream* stream : std::exchange(dropping_, {})) {
    lib_.pa_stream_set_state_callback(stream, nullptr, nullptr);
    lib_.pa_stream_unref(stream);
  }
  if (!context_) return;
  lib_.pa_context_set_state_callback(context_, nullptr, nullptr);
  lib_.pa_context_disconnect(context_);
  lib_.pa_context_unref(context_);
  context_ = nullptr;
}

PulseOutput::PulseOutput(const char* library) noexcept : library_(library) {}
PulseOutput::~PulseOutput() = default;

void PulseOutput::Request(const ClipSound* sound) {
  if (!loop_) {
    if (!sound) return;  // nothing can be playing yet
    auto loop = std::make_unique<Loop>(library_);
    if (!loop->Start()) return;  // silent now; tried again on the next clip
    loop_ = std::move(loop);
  }
  loop_->Post(sound);
}

void PulseOutput::Play(const ClipSound& sound) { Request(&sound); }
void PulseOutput::Stop() { Request(nullptr); }

}  // namespace nimbrel
