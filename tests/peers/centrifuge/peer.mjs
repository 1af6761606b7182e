// Connects the real centrifuge client to the address given, subscribes "chat:peer" and reports
// every step on standard output, one line each, for the test that drives the server.
import { Centrifuge } from 'centrifuge';
import WebSocket from 'ws';

const url = process.argv[2];
const client = new Centrifuge(url, {
  websocket: WebSocket,
  token: 'peer-token',
  minReconnectDelay: 100,
  maxReconnectDelay: 500,
});
const say = (line) => console.log(line);

client.on('connecting', (ctx) => say(`CONNECTING ${ctx.code} ${ctx.reason}`));
client.on('connected', (ctx) => say(`CONNECTED ${ctx.client}`));
client.on('disconnected', (ctx) => say(`DISCONNECTED ${ctx.code} ${ctx.reason}`));
client.on('error', (ctx) => say(`ERROR ${JSON.stringify(ctx.error)}`));

const sub = client.newSubscription('chat:peer');
sub.on('subscribed', (ctx) => say(`SUBSCRIBED wasRecovering=${ctx.wasRecovering} recovered=${ctx.recovered}`));
sub.on('error', (ctx) => say(`SUBERROR ${JSON.stringify(ctx.error)}`));
sub.on('publication', (ctx) => {
  say(`PUBLICATION ${JSON.stringify(ctx.data)} offset=${ctx.offset}`);
  if (ctx.data.n === 3) {
    client.disconnect();
    say('DONE');
    setTimeout(() => process.exit(0), 50);
  }
});
sub.subscribe();
client.connect();

setTimeout(() => {
  say('TIMEOUT');
  process.exit(2);
}, 30000);
