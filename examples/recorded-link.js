'use strict';
// A stand-in for the serial port or TCP socket that a real client uses: it
// replays a recorded session. `send` takes the bytes the client writes and
// checks them against the recording (the meter answered those exact bytes, so
// anything else has no recorded answer); `receive` hands out what the meter
// sent in reply, in the pieces in which it arrived, and null once the reply is
// used up.
//
// With a real meter, `send` writes to the port and `receive` waits for the
// next bytes (or a time-out); the client code above it stays the same.
const hex = (text) => Buffer.from(text.replace(/\s+/g, ''), 'hex');

class RecordedLink {
  constructor(session) {
    this.steps = session.steps.map((step) => ({
      name: step.name,
      request: hex(step.client_hex),
      reply: step.meter_chunks_hex.map(hex),
    }));
    this.next = 0;
    this.pending = [];
  }

  async send(bytes) {
    const step = this.steps[this.next];
    if (step === undefined) throw new Error('the recording has no further request');
    if (!step.request.equals(bytes)) {
      // Only where they part: the bytes may hold a password.
      let at = 0;
      while (at < bytes.length && bytes[at] === step.request[at]) at += 1;
      throw new Error(`request for step "${step.name}" differs from the recording from byte ${at} on `
        + `(${bytes.length} bytes sent, ${step.request.length} recorded)`);
    }
    this.next += 1;
    this.pending = [...step.reply];
  }

  async receive() {
    return this.pending.shift() ?? null;
  }

  // True when every recorded request has been sent and every reply read.
  get finished() {
    return this.next === this.steps.length && this.pending.length === 0;
  }
}

module.exports = { RecordedLink };
