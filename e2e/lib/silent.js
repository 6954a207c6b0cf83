// A server that takes every connection and never says a word, as a wedged session bus or a
// network that drops the answers looks to its clients. It counts the connections it holds and
// closes them all when the scope ends.
//
//   const bus = await listenSilently(desktop.scope, { path });               // a UNIX socket
//   const proxy = await listenSilently(desktop.scope, { host: "127.0.0.1", port: 0 });
//   proxy.port; proxy.accepted; proxy.mostOpen; await proxy.waitForConnection();
import { createServer } from "node:net";

import { PROGRAM_WAIT_MS } from "./waits.js";

export async function listenSilently(scope, where) {
  const sockets = new Set();
  const state = {
    accepted: 0,
    // The most connections held at one time.
    mostOpen: 0,
    port: null,
    // Resolves once a client has connected.
    waitForConnection(timeout = PROGRAM_WAIT_MS) {
      const deadline = Date.now() + timeout;
      return new Promise((resolve, reject) => {
        const check = () => {
          if (state.accepted > 0) return resolve();
          if (Date.now() > deadline) return reject(new Error("no client connected to the silent server"));
          setTimeout(check, 50);
        };
        check();
      });
    },
  };
  const server = createServer((socket) => {
    sockets.add(socket);
    state.accepted += 1;
    state.mostOpen = Math.max(state.mostOpen, sockets.size);
    socket.on("error", () => {});
    socket.on("close", () => sockets.delete(socket));
  });
  await new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(where, resolve);
  });
  if (where.port !== undefined) state.port = server.address().port;
  scope.defer(() => {
    for (const socket of sockets) socket.destroy();
    return new Promise((resolve) => server.close(() => resolve()));
  });
  return state;
}
