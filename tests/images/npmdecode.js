// Decodes one hash with the npm package and writes the RGBA bytes to stdout.
// Arguments: node_modules directory, hash, width, height.
const path = require('path');
const [modules, hash, width, height] = process.argv.slice(2);
const { decode } = require(path.join(modules, 'blurhash'));
process.stdout.write(Buffer.from(decode(hash, Number(width), Number(height))));
