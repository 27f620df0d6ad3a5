// What every browser benchmark starts with: the repository, a require that finds the
// tools installed in web/, the command line's options and the built site to measure
// (--site DIR, else LOGICGRID_WEB_SITE, else build-web/site), which must be there.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

export const repo = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..');
export const require = createRequire(path.join(repo, 'web/package.json'));
export const args = process.argv.slice(2);

export function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
}

export const asJson = args.includes('--json');

export function builtSite() {
  const site = path.resolve(option('--site', process.env.LOGICGRID_WEB_SITE || path.join(repo, 'build-web/site')));
  if (!fs.existsSync(path.join(site, 'index.html'))) {
    console.error('no build in ' + site + ': run bash scripts/web.sh build');
    process.exit(2);
  }
  return site;
}
