/*
 * Simulates a wave sensor that measures a generated sea, answers commands and sends results and
 * live frames. tick() drives it: it first samples the sea up to the present, which moves the
 * observation cycle on through onSample(), and then sends whatever has fallen due. onLine() parses
 * a command and handle() changes the settings at once, but replies wait in a queue for tick(). Sea
 * time paces the observations, while answers, calibration, booting and frames run on the caller's
 * clock. A caller can use nextEvent() to learn when to call tick() again.
 */
#include "sensor.h"

#include "log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace
{

constexpr double FramePeriod = 0.5;      // live frames twice a second
constexpr double RecordSeconds = 1024;   // mode 2
constexpr std::size_t RecordWaves = 100; // mode 1
// Ends an observation in any mode, also when a calm sea never yields the 100 waves of mode 1.
constexpr double LongestRecord = 4 * 3600.0;
constexpr double MaxBacklog = 600.0; // sea seconds caught up at most after a stall

SeaParams seaParams(const Options &o)
{
    SeaParams p;
    p.hs = o.hs;
    p.tp = o.tp;
    p.dir = o.dir;
    p.spread = o.spread;
    p.gamma = o.gamma;
    p.components = o.components;
    return p;
}

double degrees(double radians)
{
    return radians * 180.0 / 3.14159265358979323846;
}

// Two decimals, never wider than "99.99".
double field(double v)
{
    // Not-a-number and negative values become 0, so the sentence holds neither "nan" nor a minus
    // sign.
    if (!std::isfinite(v) || v < 0)
        return 0;
    return std::min(v, 99.99);
}

} // namespace

// The sea draws its components from rng while it is constructed, so rng must be declared before
// sea in the class. The same seed and options give the same sea.
Sensor::Sensor(const Options &options, Output &output, std::uint64_t seed, double now,
               double clockStart)
    : options(options), output(output), rng(seed), sea(seaParams(options), rng),
      analysis(options.tp), mode(options.mode), interval(options.interval), startReal(now),
      clockOffset(clockStart)
{
    loggerOn = loggerPossible();
    resultsHeld = options.noResults;
    nextFrame = now + FramePeriod;
}

void Sensor::holdResults(bool hold)
{
    // Affects results that finish from now on. One already held back is not sent later, but can
    // still be asked for with UDWED.
    resultsHeld = hold;
    logLine("%s", hold ? "unasked results held back" : "unasked results sent again");
}

bool Sensor::loggerPossible() const
{
    // A missing configuration (NoCfg) does not stop the logger; only a missing or failing card
    // does.
    return options.sd != SdState::NoSd && options.sd != SdState::SdErr;
}

// ---------------------------------------------------------------- the sea

void Sensor::sampleUntil(double t)
{
    // Sample times are index times step rather than a running sum, so rounding errors do not build
    // up over a long run.
    const double dt = sea.step();
    if (t - nextSample * dt > MaxBacklog) {
        // The process stood still for long: skip ahead instead of catching up.
        nextSample = long(t / dt);
        // Drops the half-measured wave, which would otherwise stretch across the gap. The phase
        // start stays, so the skipped time still counts towards the observation or pause.
        analysis.reset();
        logLine("skipped to sea time %.1f s", t);
    }
    while (nextSample * dt <= t) {
        current = sea.at(nextSample * dt);
        ++nextSample;
        onSample(current);
    }
}

void Sensor::onSample(const SeaSample &sample)
{
    Wave wave;
    if (analysis.feed(sample, wave)) {
        lastWave = wave;
        haveWave = true;
        // Only waves that began inside the recording count. With a phase start of 100 s, a wave of
        // 8 s closing at 104 s began at 96 s and is left out, though frames still show it as the
        // last wave.
        if (!booting && phase == Phase::Recording && wave.end - wave.period >= phaseStart)
            recorded.push_back(wave);
    }
    // While booting, the wave analysis keeps running but the observation cycle stands still.
    if (booting)
        return;

    const double elapsed = sample.t - phaseStart;
    if (phase == Phase::Recording) {
        // A positive resultSeconds replaces the 1024 s of mode 2. In mode 1 it is an additional
        // limit: the time or the 100th wave ends the record, whichever comes first.
        bool done = elapsed >= LongestRecord;
        if (options.resultSeconds > 0)
            done = done || elapsed >= options.resultSeconds;
        else if (mode == 2)
            done = done || elapsed >= RecordSeconds;
        if (mode == 1)
            done = done || recorded.size() >= RecordWaves;
        if (done) {
            // Must come before startPhase(), which clears the recorded waves the result is made
            // from.
            finishObservation();
            const bool pause = options.resultSeconds <= 0 && interval > 0;
            startPhase(pause ? Phase::Pausing : Phase::Recording, sample.t);
        }
    } else if (elapsed >= double(interval)) {
        // Reached only while pausing. The interval is compared afresh at each sample, so a changed
        // one already applies to the current pause.
        startPhase(Phase::Recording, sample.t);
    }
}

void Sensor::startPhase(Phase p, double t)
{
    phase = p;
    phaseStart = t;
    recorded.clear();
}

void Sensor::finishObservation()
{
    // The previous result is left in place, so UDWED still returns it.
    if (!analysisOn) {
        logLine("observation over, analysis off: no result");
        return;
    }
    // The text is kept after sending for later UDWED requests; the flag only marks that tick() has
    // yet to deal with it.
    lastResult = resultSentence(analyse(recorded));
    pendingResult = true;
}

std::string Sensor::resultSentence(const Statistics &st) const
{
    // Rounding can give 360, for example from 359.6, which the remainder turns into 0.
    long heading = std::lround(st.heading) % 360;
    char body[128];
    std::snprintf(body, sizeof body, "UDWCR,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%ld,%d",
                  field(st.hMax), field(st.tMax), field(st.hThird), field(st.tThird),
                  field(st.hTenth), field(st.tTenth), field(st.hMean), field(st.tMean), heading,
                  std::min(st.count, 9999));
    return proto::sentence(body);
}

// ---------------------------------------------------------------- commands

void Sensor::onLine(const std::string &line, double now)
{
    if (booting) {
        logLine("booting, not heard: %s", printable(line).c_str());
        return;
    }
    proto::Received r;
    if (!proto::parse(line, r)) {
        logLine("not a sentence: %s", printable(line).c_str());
        return;
    }
    // A wrong checksum is only noted in the log; the command is still carried out.
    if (r.literalHh || r.checksumOk) {
        logLine("received %s", printable(line).c_str());
    } else {
        const std::size_t star = line.find('*');
        logLine("received %s (checksum should be %s)", printable(line).c_str(),
                proto::checksum(line.substr(1, star - 1)).c_str());
    }
    // Tested after the logging, so the log shows what arrived although nothing is changed or
    // answered.
    if (options.silent) {
        logLine("silent: ignored");
        return;
    }
    handle(r, now);
}

void Sensor::answer(const std::string &body, double now)
{
    answerText(proto::sentence(body), now);
}

void Sensor::answerText(const std::string &text, double now)
{
    // The same delay is added to each answer, so the queue stays in order of due time and tick()
    // need only look at its front.
    answers.push_back({now + options.delayMs / 1000.0, text});
}

std::string Sensor::syncBody() const
{
    // The SD word follows the user number in the same field, so that field 7
    // still holds the user number at its start and ends at the "*".
    const char *sdWord = "";
    // With user number "12" and no card, the last field reads "12 NOSD".
    switch (options.sd) {
    case SdState::NoSd:
        sdWord = " NOSD";
        break;
    case SdState::SdErr:
        sdWord = " SDERR";
        break;
    case SdState::NoCfg:
        sdWord = " NOCFG";
        break;
    case SdState::Normal:
        break;
    }
    char body[128];
    // The logger is reported as 1 or 2, but analysis and display as 1 or 0.
    std::snprintf(body, sizeof body, "UDGSC,%d,%ld,%d,%d,%d,%ld,%s%s", mode, interval,
                  loggerOn ? 1 : 2, analysisOn ? 1 : 0, displayOn ? 1 : 0, options.factoryId,
                  options.userId.c_str(), sdWord);
    return body;
}

void Sensor::handle(const proto::Received &r, double now)
{
    const std::string &w = r.word;
    const std::string &f1 = r.field(1);

    // Both the word and its first field must match. A known word with another value, such as SDSMS
    // with 3, falls through to the unknown command at the end and gets no answer.
    if (w == "SDGSC" && f1 == "1") {
        answer(syncBody(), now);
    } else if (w == "SDMSC" && f1 == "1") {
        answer("UDMSC,START", now);
        calibrating = true;
        // Counted from when the START answer is due, not from the command. A delay of 500 ms and
        // 10 s of calibration put the report 10.5 s after the command.
        calibrationEnd = now + options.delayMs / 1000.0 + options.calSeconds;
    } else if (w == "SDSTA" && f1 == "GPS") {
        if (options.noGps) {
            answer("UDSTA,GPS,NG", now);
        } else {
            // The GPS time, shown in the PC's zone.
            setClock(proto::localCalendarNow(), now);
            answer("UDSTA,GPS,OK", now);
        }
    } else if (w == "SDSTA" && f1 == "LOC") {
        proto::CivilTime t;
        if (proto::parseTimeStamp(r.field(2), t)) {
            setClock(double(proto::toSeconds(t)), now);
            answer("UDSTA,LOC,OK", now);
        } else {
            answer("UDSTA,LOC,NG", now);
        }
    } else if (w == "UDTSI" && f1 == "1") {
        const std::string &v = r.field(2);
        // The length test must precede stol, which throws on numbers too large for a long. The
        // limit of 86400 seconds is one day.
        if (proto::isDecimal(v) && v.size() <= 5 && std::stol(v) <= 86400) {
            interval = std::stol(v);
            answer("UDTSI,OK", now);
        } else {
            answer("UDTSI,NG", now);
        }
    } else if (w == "UDWED" && f1 == "1") {
        // lastResult is already a complete sentence, so it goes out through answerText() and is
        // not wrapped a second time.
        answerText(lastResult.empty() ? proto::sentence("UDWNO") : lastResult, now);
    } else if (w == "SDODT" && (f1 == "star" || f1 == "stop")) {
        // The answer tells the resulting state, not the request: "star" without a usable card is
        // answered with END.
        loggerOn = f1 == "star" && loggerPossible();
        answer(loggerOn ? "UDODT,START" : "UDODT,END", now);
    } else if (w == "SDSMS" && (f1 == "1" || f1 == "2")) {
        const int wanted = f1 == "1" ? 1 : 2;
        // Asking for the current mode leaves the recording alone; a real change discards the waves
        // gathered so far.
        if (wanted != mode) {
            mode = wanted;
            startPhase(Phase::Recording, seaTime(now));
        }
        answer("UDSMS," + f1, now);
    } else if (w == "UDTSS" && (f1 == "1" || f1 == "0")) {
        // Looked at only when an observation ends, so switching it off and on again in between
        // loses nothing.
        analysisOn = f1 == "1";
        answer("UDTSS," + f1, now);
    } else if (w == "SDRTD" && (f1 == "1" || f1 == "0")) {
        const bool on = f1 == "1";
        // The first frame comes after the answer delay. If frames are already running, their
        // rhythm is left undisturbed.
        if (on && !displayOn && !options.framesAlways)
            nextFrame = now + options.delayMs / 1000.0;
        displayOn = on;
    } else if (w == "SDSSR" && f1 == "1") {
        restart(now);
    } else {
        logLine("unknown command, ignored");
    }
}

void Sensor::setClock(double calendarSeconds, double now)
{
    // Only the displayed time moves; sea time and running observations do not. Setting 1000 at sea
    // time 40 stores 960, and ten seconds of sea time later the clock shows 1010.
    clockOffset = calendarSeconds - seaTime(now);
}

// Drops unsent answers, results and a running calibration. Mode, interval, clock offset and the
// hold on results survive. The new recording starts in tick() once the boot time is over, not
// here.
void Sensor::restart(double now)
{
    logLine("restarting");
    answers.clear();
    pendingResult = false;
    lastResult.clear();
    calibrating = false;
    displayOn = false;
    analysisOn = true;
    loggerOn = loggerPossible();
    recorded.clear();
    booting = true;
    bootEnd = now + options.bootMs / 1000.0;
}

// ---------------------------------------------------------------- time

void Sensor::tick(double now)
{
    // Comes first, even while booting, so the sea goes on and a result finished by these samples
    // can be sent in this same call.
    sampleUntil(seaTime(now));
    if (booting) {
        if (now < bootEnd)
            return;
        booting = false;
        // Starting at the present sea time keeps waves that began during the boot out of the new
        // record.
        startPhase(Phase::Recording, seaTime(now));
        nextFrame = now + FramePeriod;
        logLine("running again");
    }

    while (!answers.empty() && answers.front().due <= now) {
        logLine("sent %s", printable(answers.front().text).c_str());
        output.send(answers.front().text, now);
        answers.pop_front();
    }
    // Checked after the answers, so START leaves before the report even with a calibration time of
    // zero.
    if (calibrating && now >= calibrationEnd) {
        calibrating = false;
        const std::string report = proto::sentence(options.calFail ? "UDMSC,FAILE" : "UDMSC,SUCCE");
        logLine("sent %s", printable(report).c_str());
        output.send(report, now);
    }
    if (pendingResult) {
        pendingResult = false;
        if (resultsHeld) {
            logLine("result held back: %s", printable(lastResult).c_str());
        } else {
            logLine("sent %s", printable(lastResult).c_str());
            output.send(lastResult, now);
        }
    }

    if ((displayOn || options.framesAlways) && now >= nextFrame) {
        sendFrame(now);
        // Adding to the due time rather than to now keeps small delays from shifting the rhythm: a
        // frame due at 10.0 and sent at 10.02 is followed at 10.5. After a long stall, say until
        // 12.0, the missed frames are dropped and the next is due at 12.5.
        nextFrame += FramePeriod;
        if (nextFrame < now)
            nextFrame = now + FramePeriod;
    }
}

double Sensor::nextEvent(double now) const
{
    // The sea is looked at every 50 ms at the latest. The result can lie in the past when
    // something is already due.
    double next = now + 0.05; // the sea and the observation cycle
    if (!answers.empty())
        next = std::min(next, answers.front().due);
    if (calibrating)
        next = std::min(next, calibrationEnd);
    // tick() sends no frames while booting, so an old nextFrame must not count here: it would be
    // due at once, again and again.
    if (booting)
        next = std::min(next, bootEnd);
    else if (displayOn || options.framesAlways)
        next = std::min(next, nextFrame);
    return next;
}

// ---------------------------------------------------------------- frames

std::uint8_t Sensor::countdown() const
{
    // A command or the end of booting can start a phase later than the last sample, which would
    // make the elapsed time negative.
    const double elapsed = std::max(0.0, current.t - phaseStart);
    if (phase == Phase::Pausing) {
        // Share of the pause still to go, in percent.
        const double left = interval > 0 ? 1.0 - elapsed / double(interval) : 0.0;
        return std::uint8_t(std::lround(std::max(0.0, std::min(1.0, left)) * 100));
    }
    const double length = options.resultSeconds > 0 ? options.resultSeconds : RecordSeconds;
    // Limited to 0 to 1 so the result fits its byte: in mode 2, 512 of 1024 seconds give 0.5 and
    // so 125.
    const double share = std::max(0.0, std::min(1.0, elapsed / length));
    if (mode == 1) {
        // Waves recorded, out of 100.
        double waves = double(std::min(recorded.size(), RecordWaves));
        // Either limit can end the record, so the one closer to its end is shown: 30 waves at 60
        // percent of the time give 60.
        if (options.resultSeconds > 0)
            waves = std::max(waves, share * 100);
        return std::uint8_t(std::lround(waves));
    }
    // 1024 seconds make 250 steps.
    return std::uint8_t(std::lround(share * 250));
}

frames::Values Sensor::frameValues(double now) const
{
    frames::Values v;
    // The floor drops the fraction, so the clock changes only when a second is complete.
    v.clock = proto::fromSeconds(std::int64_t(std::floor(clockOffset + seaTime(now))));
    // Until the first wave is complete, the wave fields keep the defaults of frames::Values.
    if (haveWave) {
        v.waveDirection = lastWave.direction;
        v.wavePeriod = lastWave.period;
        v.waveHeight = lastWave.height;
    }
    v.realtimeHeight = current.eta;
    v.workState = phase == Phase::Recording ? frames::Recording : frames::Pausing;
    v.gpsState = options.noGps ? frames::GpsNone : frames::GpsOk;
    v.backupState = 0;
    v.countdown = countdown();
    // The buoy lies on the surface: it tilts with the slope.
    v.roll = degrees(std::atan(current.slopeW));
    v.pitch = degrees(std::atan(current.slopeN));
    v.realtimeDirection = analysis.runningDirection();
    return v;
}

void Sensor::sendFrame(double now)
{
    ++frameCount;
    // The count was raised first, so a setting of 10 spoils frames 10, 20 and so on. The test for
    // a positive value also prevents a division by zero.
    const bool bad =
        options.badChecksumEvery > 0 && frameCount % unsigned(options.badChecksumEvery) == 0;
    const std::string frame =
        frames::build(frameValues(now), frames::lengthFor(options.factoryId), bad);
    if (verbose())
        logLine("frame %lu%s", frameCount, bad ? " (bad sum)" : "");
    std::string note;
    if (!options.frameLog.empty()) {
        static const char digits[] = "0123456789abcdef";
        // The bytes are read as unsigned because a negative char would index outside the digits. A
        // byte of 0x4f becomes "4f".
        for (unsigned char c : frame) {
            note.push_back(digits[c >> 4]);
            note.push_back(digits[c & 15]);
        }
        if (bad)
            note += " bad";
    }
    output.send(frame, now, note);
}
