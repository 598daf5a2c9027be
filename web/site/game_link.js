// A game as a link: "#dvx1." then base64url (no padding) of the raw deflate
// stream of the recording's text without its per-turn checkpoint lines, the
// same text the native game's --link makes and --from-link reads. The game
// (the module) takes the lines out and puts them back; this file only packs
// and unpacks, with the browser's own streams.
'use strict';
window.DravenixLink = (() => {
  const PREFIX = '#dvx1.';
  const ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_';
  // As the game reads a recording: nothing larger than its own limit.
  const MOST_BYTES = 32 << 20;

  function base64url(bytes) {
    let text = '';
    let buffer = 0, bits = 0;
    for (const byte of bytes) {
      buffer = ((buffer << 8) | byte) & 0xFFFFFF;
      bits += 8;
      while (bits >= 6) {
        bits -= 6;
        text += ALPHABET[(buffer >> bits) & 63];
      }
    }
    if (bits > 0) text += ALPHABET[(buffer << (6 - bits)) & 63];
    return text;
  }

  // Null for a character outside the alphabet, or a length no bytes have.
  function fromBase64url(text) {
    text = text.replace(/=+$/, '');
    if (text.length % 4 === 1) return null;
    const bytes = new Uint8Array(Math.floor(text.length * 6 / 8));
    let buffer = 0, bits = 0, at = 0;
    for (const ch of text) {
      const value = ALPHABET.indexOf(ch);
      if (value < 0) return null;
      buffer = ((buffer << 6) | value) & 0xFFFFFF;
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        bytes[at++] = (buffer >> bits) & 0xFF;
      }
    }
    return bytes;
  }

  async function through(stream, bytes, limit) {
    const writer = stream.writable.getWriter();
    // A damaged stream fails the reading; the writing's own failure is the same.
    writer.write(bytes).catch(() => {});
    writer.close().catch(() => {});
    const reader = stream.readable.getReader();
    const parts = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      size += value.length;
      if (size > limit) {
        reader.cancel().catch(() => {});
        throw new Error('too large');
      }
      parts.push(value);
    }
    const whole = new Uint8Array(size);
    let at = 0;
    for (const part of parts) {
      whole.set(part, at);
      at += part.length;
    }
    return whole;
  }

  // The fragment, '#' first, for the text the game gives (its recording
  // without per-turn checkpoints).
  async function linkFor(text) {
    const packed = await through(new CompressionStream('deflate-raw'), new TextEncoder().encode(text), Infinity);
    return PREFIX + base64url(packed);
  }

  function isLink(fragment) { return fragment.startsWith(PREFIX); }

  // The text a fragment holds: { text } or { problem } in plain words.
  async function textOf(fragment) {
    fragment = fragment.trim();
    if (!isLink(fragment)) return { problem: 'it is not a link to a game of Dravenix (it does not start with #dvx1.)' };
    let data = fragment.slice(PREFIX.length);
    try { data = decodeURIComponent(data); } catch (error) { /* as it is */ }
    const bytes = fromBase64url(data);
    if (!bytes) return { problem: 'it holds characters that a link to a game never holds, or was cut' };
    try {
      const text = new TextDecoder('utf-8', { fatal: true })
        .decode(await through(new DecompressionStream('deflate-raw'), bytes, MOST_BYTES));
      return { text };
    } catch (error) {
      return { problem: 'it is cut short or damaged: it does not unpack to a whole recording' };
    }
  }

  return { PREFIX, base64url, fromBase64url, linkFor, isLink, textOf };
})();
