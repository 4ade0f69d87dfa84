// Writes OUT, the script IN minified for the page: the browser fetches it, never a person reads
// it there, and the readable source stays in the tree (the tests under node import it). Names a
// module exports and every address it imports stay as they are (the folder's sealing versions
// them); a classic script keeps its top-level names, which other scripts share.
//   NODE_PATH=<terser's folder's parent> node minify.mjs module|script IN [OUT]   (OUT: IN)
import { readFileSync, renameSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const [kind, input, output = input] = process.argv.slice(2);
if (!['module', 'script'].includes(kind) || !input) {
  console.error('usage: node minify.mjs module|script IN [OUT]');
  process.exit(2);
}
let terser;
try {
  terser = createRequire(import.meta.url)('terser');
} catch (e) {
  console.error(`minify.mjs: terser not found (${e.message}); it comes with Debian's node-terser`);
  process.exit(1);
}

const source = readFileSync(input, 'utf8');
let result;
try {
  result = await terser.minify(source, {
    module: kind === 'module',
    ecma: 2020,
    compress: { passes: 2 },
    mangle: true,
    // Single quotes, so that the imports look as the sealing step expects them.
    format: { comments: false, quote_style: 1 },
  });
} catch (e) {
  console.error(`minify.mjs: ${input}${e.line ? `:${e.line}:${e.col}` : ''}: ${e.message}`);
  process.exit(1);
}
// A module's imports must survive as written: the sealing step and the worker's list know them.
const imports = (text) => [...text.matchAll(/\b(?:from|import)\s*['"](\.\/[\w.-]+)['"]/g)].map((m) => m[1]).sort();
if (JSON.stringify(imports(source)) !== JSON.stringify(imports(result.code))) {
  console.error(`minify.mjs: ${input}: the imports changed: ${imports(source)} -> ${imports(result.code)}`);
  process.exit(1);
}
writeFileSync(output + '.tmp', result.code + '\n');
renameSync(output + '.tmp', output);
