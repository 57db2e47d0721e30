// The build scripts' arguments: "--name value" pairs, over defaults, with
// the names that must be given.
export function parseOptions(argv, required, defaults = {}) {
  const options = { ...defaults };
  for (let i = 0; i + 1 < argv.length; i += 2) {
    if (!argv[i].startsWith('--')) {
      throw new Error(`unexpected argument "${argv[i]}"`);
    }
    options[argv[i].slice(2)] = argv[i + 1];
  }
  for (const name of required) {
    if (!options[name]) {
      throw new Error(`missing --${name}`);
    }
  }
  return options;
}
