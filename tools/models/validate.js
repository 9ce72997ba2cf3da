// Runs the Khronos glTF validator over every .glb in a folder; fails on any error and prints the
// messages. Install the validator first: scripts/install-deps (npm ci in tools/models).
//   node tools/models/validate.js build/dev/assets/models
'use strict';
const fs = require('fs');
const path = require('path');

let validator;
try {
    validator = require(path.join(__dirname, 'node_modules', 'gltf-validator'));
} catch (e) {
    console.error('gltf-validator is not installed: run scripts/install-deps (npm ci in tools/models)');
    process.exit(2);
}

async function main() {
    const dir = process.argv[2];
    const files = fs.readdirSync(dir).filter((f) => f.endsWith('.glb')).sort();
    if (files.length === 0) {
        console.error(`no .glb files in ${dir}`);
        process.exit(1);
    }
    let failed = false;
    for (const file of files) {
        const bytes = new Uint8Array(fs.readFileSync(path.join(dir, file)));
        const report = await validator.validateBytes(bytes, { maxIssues: 50 });
        const { numErrors, numWarnings } = report.issues;
        console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
        for (const m of report.issues.messages) {
            if (m.severity <= 1) console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer || ''}: ${m.message}`);
        }
        if (numErrors > 0) failed = true;
    }
    process.exit(failed ? 1 : 0);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
