// SPDX-License-Identifier: GPL-3.0-or-later
// Test-only: validates FHIR R4 JSON files against the official FHIR R4 JSON schema, the Bundle
// and every resource in it on its own. Prints each error and exits 1 when any file fails.
// First it checks that the schema catches a broken Observation, so that a validator which
// accepts everything cannot pass a test.
// Usage: node validate_fhir.js FILE.json...
'use strict';
const fs = require('fs');
const path = require('path');
const Validator = require(path.join(__dirname, 'node_modules', '@asymmetrik', 'fhir-json-schema-validator'));

const validator = new Validator();
const broken = { resourceType: 'Observation', status: 'not-a-status', code: { text: 'x' }, valueQuantity: { value: 'seven' } };
if (validator.validate(broken).length === 0) {
    console.error('the validator accepted a broken Observation');
    process.exit(2);
}

let failed = false;
for (const file of process.argv.slice(2)) {
    const bundle = JSON.parse(fs.readFileSync(file, 'utf8'));
    const resources = [['Bundle', bundle]];
    for (const [i, entry] of (bundle.entry || []).entries())
        resources.push([`entry ${i + 1} (${entry.resource && entry.resource.resourceType})`, entry.resource]);
    for (const [where, resource] of resources) {
        const errors = validator.validate(resource);
        for (const e of errors) {
            failed = true;
            console.error(`${file}: ${where}: ${typeof e === 'string' ? e : JSON.stringify(e)}`);
        }
    }
    console.log(`${file}: ${resources.length} resources checked`);
}
process.exit(failed ? 1 : 0);
