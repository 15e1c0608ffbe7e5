// Compares two traces (JSON lines) event by event: the same events in the same order on the same
// frames, with the same fields. Numbers that differ are told field by field with the largest
// difference; only fields named as carrying the physics' results may differ at all, since their
// values come from sinf, cosf and atan2f, which each C library rounds in its own way.

// "store:Kestrelwing_BestScore_Point_1.value", "bridge:rankingReportScore.args[0]", "dump.tree...".
function fieldName(event, path) {
  const head = event.event === "store" ? `store:${event.key}` : event.event === "bridge" ? `bridge:${event.method}` : event.event;
  return head + path;
}

// Walks two values side by side; calls `differ(path, a, b)` for every pair of numbers that are
// not equal and `mismatch(path, why)` for anything else that is not the same.
function walk(a, b, path, differ, mismatch) {
  if (typeof a === "number" && typeof b === "number") {
    if (a !== b) differ(path, a, b);
    return;
  }
  if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) return mismatch(path, `${a.length} items against ${b.length}`);
    a.forEach((item, i) => walk(item, b[i], `${path}[${i}]`, differ, mismatch));
    return;
  }
  if (a && b && typeof a === "object" && typeof b === "object" && !Array.isArray(a) && !Array.isArray(b)) {
    const keys = Object.keys(a);
    if (keys.join() !== Object.keys(b).join()) return mismatch(path, `fields ${keys} against ${Object.keys(b)}`);
    keys.forEach((key) => walk(a[key], b[key], `${path}.${key}`, differ, mismatch));
    return;
  }
  if (a !== b) mismatch(path, `${JSON.stringify(a)} against ${JSON.stringify(b)}`);
}

export function parseTrace(text) {
  return text
    .split("\n")
    .filter((line) => line.trim() !== "")
    .map((line) => JSON.parse(line));
}

// `mayDiffer(name)` answers whether a numeric field may differ. Returns { problems: [text],
// differences: Map(name -> largest absolute difference) }.
export function compareTraces(first, second, mayDiffer) {
  const problems = [];
  const differences = new Map();
  const count = Math.max(first.length, second.length);
  for (let i = 0; i < count; i++) {
    const a = first[i];
    const b = second[i];
    if (!a || !b) {
      problems.push(`event ${i}: only one trace has ${JSON.stringify(a || b)}`);
      break;
    }
    const before = problems.length;
    walk(
      a,
      b,
      "",
      (path, x, y) => {
        const name = fieldName(a, path);
        if (path === ".frame" || !mayDiffer(name)) {
          problems.push(`event ${i} (${a.event}): ${name} is ${x} against ${y}`);
          return;
        }
        differences.set(name, Math.max(differences.get(name) || 0, Math.abs(x - y)));
      },
      (path, why) => problems.push(`event ${i} (${a.event}): ${fieldName(a, path)}: ${why}`),
    );
    // Once the events part ways the rest says nothing new.
    if (problems.length > before && a.event !== b.event) break;
  }
  return { problems, differences };
}
