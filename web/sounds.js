// The game's sound clips, made on the page instead of downloaded (115 KB of WAV were a
// third of the first start's bytes). The same formulas, sample for sample, as
// scripts/make_sounds.py, which writes the desktop's files; tests/web checks that both
// agree. Returns { 'click.wav': Uint8Array, 'clear.wav': Uint8Array }.
'use strict';
function logicgridSounds() {
  const RATE = 44100;

  function wav(samples) {
    let peak = 1e-9;
    for (const s of samples) peak = Math.max(peak, Math.abs(s));
    const scale = 0.85 / peak;
    const bytes = new Uint8Array(44 + samples.length * 2);
    const view = new DataView(bytes.buffer);
    const text = (at, s) => { for (let i = 0; i < s.length; i++) bytes[at + i] = s.charCodeAt(i); };
    text(0, 'RIFF');
    view.setUint32(4, 36 + samples.length * 2, true);
    text(8, 'WAVEfmt ');
    view.setUint32(16, 16, true);        // format chunk size
    view.setUint16(20, 1, true);         // PCM
    view.setUint16(22, 1, true);         // mono
    view.setUint32(24, RATE, true);
    view.setUint32(28, RATE * 2, true);  // bytes per second
    view.setUint16(32, 2, true);         // bytes per frame
    view.setUint16(34, 16, true);        // bits per sample
    text(36, 'data');
    view.setUint32(40, samples.length * 2, true);
    for (let i = 0; i < samples.length; i++) view.setInt16(44 + i * 2, Math.trunc(samples[i] * scale * 32767), true);
    return bytes;
  }

  function click() {
    const n = Math.trunc(RATE * 0.045);
    const out = new Float64Array(n);
    for (let i = 0; i < n; i++) {
      const t = i / RATE;
      const env = Math.exp(-t * 140.0);
      const s = Math.sin(2 * Math.PI * 1850 * t) * 0.7 + Math.sin(2 * Math.PI * 3270 * t) * 0.3;
      const attack = Math.min(1.0, i / (RATE * 0.0015));
      out[i] = s * env * attack;
    }
    return out;
  }

  function chime() {
    const notes = [[0.00, 523.25], [0.11, 659.25], [0.22, 783.99], [0.33, 1046.50]];
    const n = Math.trunc(RATE * 1.3);
    const out = new Float64Array(n);
    for (const [start, f] of notes) {
      const s0 = Math.trunc(start * RATE);
      for (let i = s0; i < n; i++) {
        const t = (i - s0) / RATE;
        const env = Math.exp(-t * 3.2) * Math.min(1.0, t / 0.004);
        const v = Math.sin(2 * Math.PI * f * t) + 0.35 * Math.sin(2 * Math.PI * 2 * f * t) * Math.exp(-t * 6);
        out[i] += v * env;
      }
    }
    const fade = Math.trunc(RATE * 0.08);
    for (let k = 0; k < fade; k++) out[n - 1 - k] *= k / fade;
    return out;
  }

  return { 'click.wav': wav(click()), 'clear.wav': wav(chime()) };
}
