// A small static server for the web build where aimwell-server cannot serve it: the
// folder's files with their content types and the cross-origin isolation headers the
// threads need; with `api` (an aimwell-server's http://HOST:PORT) every other path is
// passed to that server, so the page and the service share one origin. Used by the
// suite when the aimwell-server built has no --web, and by the benchmark.
//   node static-server.mjs DIR [PORT]    prints "listening on http://127.0.0.1:PORT"
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json',
};

export function serveStatic(dir, port = 0, api = '') {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = url.pathname === '/' ? '/aimwell.html' : decodeURIComponent(url.pathname);
    const full = path.resolve(root, '.' + file);
    const headers = {
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cache-Control': 'no-cache',
    };
    const isFile = full.startsWith(root + path.sep) && fs.existsSync(full) && fs.statSync(full).isFile();
    if (!isFile && api) {
      const target = new URL(req.url, api);
      const forward = http.request(target, { method: req.method, headers: { ...req.headers, host: target.host } },
        (answer) => {
          res.writeHead(answer.statusCode, { ...answer.headers, ...headers });
          answer.pipe(res);
        });
      forward.on('error', () => { res.writeHead(502, headers); res.end(); });
      req.pipe(forward);
      return;
    }
    if (!isFile) {
      res.writeHead(404, { ...headers, 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    res.writeHead(200, { ...headers, 'Content-Type': TYPES[path.extname(full)] || 'application/octet-stream' });
    fs.createReadStream(full).pipe(res);
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const server = await serveStatic(process.argv[2] || '.', Number(process.argv[3] || 0));
  console.log(`listening on http://127.0.0.1:${server.address().port}`);
}
