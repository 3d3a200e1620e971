#pragma once

// The sensor itself: its switches and configuration, its clock, the
// observation cycle over the simulated sea, the answers to the PC's commands
// and the live frames. All times passed in are seconds of the monotonic
// clock; the sensor's own time ("sea time") runs --clock-rate times faster.

#include "frames.h"
#include "options.h"
#include "output.h"
#include "protocol.h"
#include "sea.h"

#include <deque>
#include <string>
#include <vector>

class Sensor
{
public:
    // clockStart: the sensor's clock at `now`, seconds of its calendar.
    Sensor(const Options &options, Output &output, std::uint64_t seed, double now,
           double clockStart);

    // One line received from the PC, without its CR LF.
    void onLine(const std::string &line, double now);
    // Runs the sea, the observation cycle, due answers, the calibration and
    // the live frames up to `now`.
    void tick(double now);
    // The earliest time something is due (at most `now` + a short while).
    double nextEvent(double now) const;
    // While held, a result at the end of an observation is not sent by itself
    // (it can still be fetched).
    void holdResults(bool hold);

private:
    enum class Phase { Recording, Pausing };

    double seaTime(double now) const { return (now - startReal) * options.clockRate; }
    void sampleUntil(double t);
    void onSample(const SeaSample &sample);
    void startPhase(Phase phase, double t);
    void finishObservation();
    std::string resultSentence(const Statistics &st) const;
    std::string syncBody() const;

    void handle(const proto::Received &r, double now);
    void answer(const std::string &body, double now);
    void answerText(const std::string &text, double now);
    void restart(double now);
    void setClock(double calendarSeconds, double now);
    void sendFrame(double now);
    frames::Values frameValues(double now) const;
    std::uint8_t countdown() const;
    bool loggerPossible() const;

    const Options &options;
    Output &output;
    Rng rng;
    Sea sea;
    ZeroCrossing analysis;

    // Configuration and switches.
    int mode;
    long interval;
    bool loggerOn = true;
    bool analysisOn = true;
    bool displayOn = false;

    // Clocks.
    double startReal;
    double clockOffset; // the sensor's calendar seconds at sea time 0

    // The sea as measured.
    long nextSample = 0;
    SeaSample current;
    Wave lastWave;
    bool haveWave = false;

    // Observation cycle, in sea time.
    Phase phase = Phase::Recording;
    double phaseStart = 0;
    std::vector<Wave> recorded;
    std::string lastResult; // whole sentence, empty before the first result
    bool pendingResult = false;
    bool resultsHeld = false;

    // Things due later, in real time.
    struct Answer {
        double due;
        std::string text;
    };
    std::deque<Answer> answers;
    bool calibrating = false;
    double calibrationEnd = 0;
    double nextFrame = 0;
    unsigned long frameCount = 0;
    bool booting = false;
    double bootEnd = 0;
};
