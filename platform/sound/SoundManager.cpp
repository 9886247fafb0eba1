// SndPlay over PulseAudio's simple API. Sounds queue for one player thread of the Sound
// Manager, which opens a stream to the default sound server for each sound, writes the
// samples and waits for them to drain; the caller only copies the samples and returns.
#include "platform/files/LoadableLibrary.h"
#include "platform/sound/SampledSound.h"
#include "platform/sound/Sound.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// Clicks come faster than a slow server plays them: beyond a few waiting, a new sound is
// dropped rather than played late.
constexpr std::size_t kMaxWaiting = 4;

// PulseAudio's simple API, opened by the first sound played: start-up never loads it.
struct PulseCalls {
    decltype(&::pa_simple_new) pa_simple_new;
    decltype(&::pa_simple_write) pa_simple_write;
    decltype(&::pa_simple_drain) pa_simple_drain;
    decltype(&::pa_simple_free) pa_simple_free;
} g_pulse;

lv::LoadableLibrary& pulse_library()
{
    static lv::LoadableLibrary& library = *new lv::LoadableLibrary("pulse-simple", LV_SONAME_libpulse_simple,
        { LV_LIBRARY_ENTRY(g_pulse, pa_simple_new), LV_LIBRARY_ENTRY(g_pulse, pa_simple_write),
            LV_LIBRARY_ENTRY(g_pulse, pa_simple_drain), LV_LIBRARY_ENTRY(g_pulse, pa_simple_free) });
    return library;
}

// False when no server took the sound, or PulseAudio is not installed.
bool play_on_server(const lv::SampledSound& sound)
{
    if (!pulse_library().available())
        return false;
    pa_sample_spec sampleFormat {};
    sampleFormat.format = PA_SAMPLE_S16NE;
    sampleFormat.rate = sound.rate;
    sampleFormat.channels = uint8_t(sound.channels);
    int error = 0;
    pa_simple* stream = g_pulse.pa_simple_new(nullptr, "Lettrovane", PA_STREAM_PLAYBACK, nullptr, "Interface sound", &sampleFormat,
        nullptr, nullptr, &error);
    if (!stream)
        return false;
    const bool written = g_pulse.pa_simple_write(stream, sound.samples.data(), sound.samples.size() * sizeof(int16_t), &error) == 0
        && g_pulse.pa_simple_drain(stream, &error) == 0;
    g_pulse.pa_simple_free(stream);
    return written;
}

class Player {
public:
    ~Player()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void add(lv::SampledSound sound)
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.size() >= kMaxWaiting) {
            ++m_dropped;
            return;
        }
        m_waiting.push_back(std::move(sound));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        m_wake.notify_all();
    }

    bool wait(double seconds)
    {
        std::unique_lock lock(m_mutex);
        return m_idle.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_waiting.empty() && !m_busy; });
    }

    unsigned played()
    {
        std::lock_guard lock(m_mutex);
        return m_played;
    }
    unsigned dropped()
    {
        std::lock_guard lock(m_mutex);
        return m_dropped;
    }
    void reset_counts()
    {
        std::lock_guard lock(m_mutex);
        m_played = m_dropped = 0;
    }

private:
    void run()
    {
        pthread_setname_np(pthread_self(), "lv-sound");
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_stop || !m_waiting.empty(); });
            if (m_stop)
                return;
            lv::SampledSound sound = std::move(m_waiting.front());
            m_waiting.pop_front();
            m_busy = true;
            lock.unlock();
            const bool played = play_on_server(sound);
            lock.lock();
            m_busy = false;
            ++(played ? m_played : m_dropped);
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    std::deque<lv::SampledSound> m_waiting;
    bool m_busy = false, m_stop = false;
    unsigned m_played = 0, m_dropped = 0;
    std::thread m_thread;
};

Player& player()
{
    static Player p;
    return p;
}

}

OSErr SndPlay(SndChannelPtr, SndListHandle sndHandle, Boolean)
{
    if (!sndHandle || !*sndHandle)
        return nilHandleErr;
    lv::SampledSound sound;
    const OSErr err = lv::parse_snd_resource(reinterpret_cast<const uint8_t*>(*sndHandle),
        std::size_t(GetHandleSize(sndHandle)), sound);
    if (err != noErr)
        return err;
    player().add(std::move(sound));
    return noErr;
}

bool lv::wait_for_sounds(double seconds) { return player().wait(seconds); }
unsigned lv::sounds_played() { return player().played(); }
unsigned lv::sounds_dropped() { return player().dropped(); }
void lv::reset_sound_counts() { player().reset_counts(); }
