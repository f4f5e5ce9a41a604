'use strict';
// The PC speaker through WebAudio, played as the window plays it: a square
// wave for exactly each tone's length, from a queue that runs a little ahead
// of the game. A tone that starts from silence or ends in it fades in or out
// over three milliseconds inside its own length, so there are no clicks; a
// tone that follows another at once joins it without a gap or a fade, on the
// same wave, so its phase runs on.
class Speaker {
  static FADE_S = 0.003;
  // A tone from silence starts this late, so that the game's next tone is
  // always asked for before this one's tail has been played.
  static LEAD_S = 0.03;
  // A tone asked for within this of the end of the one before follows it.
  static JOIN_S = 0.005;
  // After this long without a tone the audio stops until the next one, so a
  // silent game costs the machine nothing for its sound.
  static REST_MS = 1000;

  constructor() {
    this.context = null;
    this.run = null;  // the wave now sounding: {oscillator, gain, end, fadeAt}
    this.askedEnd = 0;  // when the game's last tone ends on the game's side
    this.resting = false;  // suspended by us for want of tones
    this.waking = false;
    this.waiting = [];  // tones asked for while the audio wakes up
    this.restTimer = 0;
  }

  // Starts the audio on the player's first key, as browsers require. Returns
  // false where the browser has no WebAudio.
  start() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return false;
    try {
      this.context = new Context();
    } catch (e) {
      return false;
    }
    if (this.context.resume) this.context.resume().catch(() => {});
    this.restSoon();
    return true;
  }

  restSoon() {
    clearTimeout(this.restTimer);
    this.restTimer = setTimeout(() => {
      if (this.run || this.waking || !this.context.suspend) return;
      this.resting = true;
      this.context.suspend().catch(() => {});
    }, Speaker.REST_MS);
  }

  // The first tone after a rest waits for the audio to run again; the tones
  // asked for meanwhile follow it in turn.
  wake(args) {
    this.waiting.push(args);
    if (this.waking) return;
    this.waking = true;
    this.context.resume().then(() => {
      this.resting = false;
      this.waking = false;
      const waiting = this.waiting;
      this.waiting = [];
      for (const tone of waiting) this.tone(...tone);
    }, () => {
      this.waking = false;
      this.waiting = [];
    });
  }

  // Never throws: a speaker that fails goes quiet and the game plays on.
  tone(frequencyHz, durationS, volume) {
    try {
      if (this.resting) {
        this.wake([frequencyHz, durationS, volume]);
        return;
      }
      this.queue(frequencyHz, durationS, volume);
    } catch (e) {
      this.run = null;
    }
  }

  queue(frequencyHz, durationS, volume) {
    const context = this.context;
    if (!context || context.state === 'closed') return;
    const now = context.currentTime;
    const run = this.run;
    const gapS = Math.max(0, now - this.askedEnd);
    this.askedEnd = now + durationS;
    if (run && run.end > now && gapS <= Speaker.JOIN_S) {
      this.join(run, frequencyHz, durationS + gapS);
    } else if (run && run.end > now) {
      this.startRun(run.end + gapS, frequencyHz, durationS, volume);
    } else {
      this.startRun(now + Speaker.LEAD_S, frequencyHz, durationS, volume);
    }
  }

  startRun(startS, frequencyHz, durationS, volume) {
    const context = this.context;
    const oscillator = context.createOscillator();
    const gain = context.createGain();
    oscillator.type = 'square';
    oscillator.frequency.setValueAtTime(frequencyHz, startS);
    const fadeS = Speaker.fadeFor(durationS);
    gain.gain.setValueAtTime(0, 0);
    gain.gain.setValueCurveAtTime(Speaker.curve(volume, true), startS, fadeS);
    oscillator.connect(gain).connect(context.destination);
    oscillator.start(startS);
    const run = {oscillator, gain, volume, end: startS + durationS, fadeAt: 0};
    oscillator.onended = () => {
      gain.disconnect();
      if (this.run !== run) return;
      this.run = null;
      this.restSoon();
    };
    this.endRun(run, durationS);
    this.run = run;
  }

  // The next tone on the same wave: the fade-out planned for the tone before
  // is taken back, and the wave changes pitch where that tone ends.
  join(run, frequencyHz, durationS) {
    run.gain.gain.cancelScheduledValues(run.fadeAt);
    run.gain.gain.setValueAtTime(run.volume, run.fadeAt);
    run.oscillator.frequency.setValueAtTime(frequencyHz, run.end);
    const startS = run.end;
    run.end = startS + durationS;
    this.endRun(run, durationS);
  }

  endRun(run, durationS) {
    const fadeS = Speaker.fadeFor(durationS);
    run.fadeAt = run.end - fadeS;
    run.gain.gain.setValueCurveAtTime(Speaker.curve(run.volume, false), run.fadeAt, fadeS);
    run.oscillator.stop(run.end);
  }

  // The fades stay inside the tone; the tiniest tones are all fade.
  static fadeFor(durationS) {
    return Math.min(Speaker.FADE_S, durationS * 0.45);
  }

  // A smooth rise from 0 to `volume` (half a cosine), or the same fall.
  static curve(volume, rising) {
    const points = 32;
    const values = new Float32Array(points);
    for (let i = 0; i < points; ++i) {
      const x = i / (points - 1);
      const rise = 0.5 - 0.5 * Math.cos(Math.PI * (rising ? x : 1 - x));
      values[i] = volume * rise;
    }
    return values;
  }
}
