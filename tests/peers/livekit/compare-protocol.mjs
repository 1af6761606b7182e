// Compares every field of our .proto files (a descriptor set written by protoc) with the field
// descriptors of the service's own generated JavaScript: number, name, kind, scalar or referenced
// type, repetition and oneof. Prints one line per difference and "N passed, N failed".
//   node compare-protocol.mjs <descriptor set file>
import { readFileSync } from "node:fs";
import { FileDescriptorSet, proto3 } from "@bufbuild/protobuf";
import * as protocol from "@livekit/protocol";

const theirs = new Map();
const all = Object.values(protocol);
for (const value of all) {
  if (value && typeof value === "function" && value.typeName && value.fields) theirs.set(value.typeName, value);
}

// Enumerations are plain objects; their descriptors hang off them, read through proto3.
const enumTypes = new Map();
const enumsOf = (holder) => {
  for (const value of Object.values(holder)) {
    if (!value || typeof value !== "object") continue;
    try {
      const type = proto3.getEnumType(value);
      enumTypes.set(type.typeName, type);
    } catch {
      // not an enumeration
    }
  }
};
enumsOf(protocol);

const set = FileDescriptorSet.fromBinary(readFileSync(process.argv[2]));
const TYPE_MESSAGE = 11, TYPE_ENUM = 14, LABEL_REPEATED = 3;
let passed = 0, failed = 0;
const fail = (text) => { failed++; console.log("FAIL " + text); };

function walk(prefix, messages) {
  for (const m of messages) {
    const name = `${prefix}.${m.name}`;
    if (m.options?.mapEntry) continue;
    walk(name, m.nestedType);
    const type = theirs.get(name) ?? findNested(name);
    if (!type) { fail(`${name}: no such message in the service's protocol`); continue; }
    const nested = new Map(m.nestedType.map((n) => [`${name}.${n.name}`, n]));
    for (const f of m.field) {
      const other = type.fields.find(f.number);
      const where = `${name}.${f.name} (${f.number})`;
      if (!other) { fail(`${where}: no field of that number`); continue; }
      const problems = [];
      if (other.name !== f.name) problems.push(`named ${other.name}`);
      const mapEntry = f.typeName && nested.get(f.typeName.slice(1))?.options?.mapEntry;
      if (mapEntry) {
        if (other.kind !== "map") problems.push(`a ${other.kind}, not a map`);
      } else if (f.type === TYPE_MESSAGE) {
        if (other.kind !== "message" || `.${other.T.typeName}` !== f.typeName)
          problems.push(`of type ${other.kind} ${other.T?.typeName ?? other.T}, not ${f.typeName}`);
      } else if (f.type === TYPE_ENUM) {
        if (other.kind !== "enum" || `.${other.T.typeName}` !== f.typeName)
          problems.push(`of type ${other.kind} ${other.T?.typeName ?? other.T}, not ${f.typeName}`);
      } else if (other.kind !== "scalar" || other.T !== f.type) {
        problems.push(`of scalar type ${other.T}, not ${f.type}`);
      }
      if (!mapEntry && Boolean(other.repeated) !== (f.label === LABEL_REPEATED)) problems.push("repetition differs");
      const ourOneof = f.oneofIndex !== undefined && !f.proto3Optional ? m.oneofDecl[f.oneofIndex].name : undefined;
      const theirOneof = other.oneof && !other.opt ? other.oneof.name : undefined;
      if (ourOneof !== theirOneof) problems.push(`oneof ${theirOneof}, not ${ourOneof}`);
      if (problems.length) fail(`${where}: ${problems.join("; ")}`);
      else passed++;
    }
  }
}

function findNested(name) {
  const parts = name.split(".");
  for (let i = parts.length - 1; i > 1; i--) {
    const outer = theirs.get(parts.slice(0, i).join("."));
    if (!outer) continue;
    const nestedName = parts.slice(i).join(".");
    for (const value of all)
      if (value?.typeName === `${parts.slice(0, i).join(".")}.${nestedName}`) return value;
  }
  return undefined;
}

function walkEnums(prefix, enums, messages) {
  for (const e of enums) {
    const name = `${prefix}.${e.name}`;
    const theirsEnum = enumTypes.get(name);
    if (!theirsEnum) { fail(`${name}: no such enum in the service's protocol`); continue; }
    for (const v of e.value) {
      const other = theirsEnum.values.find((x) => x.no === v.number);
      if (!other) fail(`${name}.${v.name} (${v.number}): no value of that number`);
      else if (other.name !== v.name) fail(`${name}.${v.name} (${v.number}): named ${other.name}`);
      else passed++;
    }
  }
  for (const m of messages) walkEnums(`${prefix}.${m.name}`, m.enumType, m.nestedType);
}

for (const file of set.file) {
  walk(`${file.package}`, file.messageType);
  walkEnums(`${file.package}`, file.enumType, file.messageType);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
