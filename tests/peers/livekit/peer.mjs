// The media-room service's own client (npm @livekit/rtc-node) in a room of our test server:
// joins with the room's shared key, publishes a 440 Hz sine as its microphone, reports what it
// hears and receives, and sends the data packets it is told to on standard input.
//   node peer.mjs <room url> <token> <shared key>
// Prints: CONNECTED <identity>, PUBLISHED, SUBSCRIBED <identity>, RMS <identity> <level 0..1>
// every second of received sound, DATA <identity> <topic> <text>, ENCRYPTION_ERROR <message>,
// SENT <topic>. Reads: SEND <topic> <text>.
import {
  AudioFrame,
  AudioSource,
  AudioStream,
  EncryptionType,
  LocalAudioTrack,
  Room,
  RoomEvent,
  TrackKind,
  TrackPublishOptions,
  TrackSource,
  dispose,
} from '@livekit/rtc-node';
import { KeyDerivationFunction } from '@livekit/rtc-ffi-bindings';
import { createInterface } from 'node:readline';

const [url, token, key] = process.argv.slice(2);
const say = (...parts) => console.log(parts.join(' '));

const room = new Room();
room.on(RoomEvent.DataReceived, (payload, participant, kind, topic) =>
  say('DATA', participant?.identity ?? '-', topic ?? '-', new TextDecoder().decode(payload)));
room.on(RoomEvent.EncryptionError, (error) => say('ENCRYPTION_ERROR', error?.message ?? error));
room.on(RoomEvent.TrackSubscribed, async (track, publication, participant) => {
  if (track.kind !== TrackKind.KIND_AUDIO) return;
  say('SUBSCRIBED', participant.identity);
  const stream = new AudioStream(track, { sampleRate: 48000, numChannels: 1 });
  let sum = 0;
  let count = 0;
  let since = Date.now();
  for await (const frame of stream) {
    for (const sample of frame.data) {
      sum += sample * sample;
      count += 1;
    }
    if (Date.now() - since >= 1000) {
      say('RMS', participant.identity, (Math.sqrt(sum / Math.max(count, 1)) / 32768).toFixed(4));
      sum = 0;
      count = 0;
      since = Date.now();
    }
  }
});

await room.connect(url, token, {
  autoSubscribe: true,
  dynacast: false,
  encryption: {
    // The client's own defaults, which our key provider shares, with the room's key.
    keyProviderOptions: {
      sharedKey: new TextEncoder().encode(key),
      ratchetSalt: new TextEncoder().encode('LKFrameEncryptionKey'),
      ratchetWindowSize: 16,
      failureTolerance: -1,
      keyRingSize: 16,
      keyDerivationFunction: KeyDerivationFunction.PBKDF2,
    },
    encryptionType: EncryptionType.GCM,
  },
});
say('CONNECTED', room.localParticipant.identity);

const source = new AudioSource(48000, 1);
const track = LocalAudioTrack.createAudioTrack('microphone', source);
const options = new TrackPublishOptions();
options.source = TrackSource.SOURCE_MICROPHONE;
await room.localParticipant.publishTrack(track, options);
say('PUBLISHED');

let phase = 0;
(async () => {
  for (;;) {
    const samples = new Int16Array(480);
    for (let i = 0; i < samples.length; i++) {
      samples[i] = Math.round(Math.sin(phase) * 0.3 * 32767);
      phase += (2 * Math.PI * 440) / 48000;
    }
    await source.captureFrame(new AudioFrame(samples, 48000, 1, samples.length));
  }
})();

for await (const line of createInterface({ input: process.stdin })) {
  const [command, topic, ...text] = line.split(' ');
  if (command === 'SEND') {
    await room.localParticipant.publishData(new TextEncoder().encode(text.join(' ')), {
      reliable: true,
      topic,
    });
    say('SENT', topic);
  }
}
await room.disconnect();
await dispose();
