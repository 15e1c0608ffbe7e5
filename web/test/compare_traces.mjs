// Compares two traces (JSON lines) event by event: the same events in the same order on the same
// frames, with the same fields and the same values, numbers included (the engine's own sinf,
// cosf and atan2f make the physics' numbers the same on every platform).

// How a field is named in a report: "store:Kestrelwing_BestScore_Point_1.value",
// "bridge:rankingReportScore.args[0]", "enter.class".
function fieldName(event, path) {
  const head = event.event === "store" ? `store:${event.key}` : event.event === "bridge" ? `bridge:${event.method}` : event.event;
  return head + path;
}

// Walks two values side by side and tells every place where they are not the same.
function walk(a, b, path, mismatch) {
  if (Array.isArray(a) && Array.isArray(b)) {
    if (a.length !== b.length) return mismatch(path, `${a.length} items against ${b.length}`);
    a.forEach((item, i) => walk(item, b[i], `${path}[${i}]`, mismatch));
    return;
  }
  if (a && b && typeof a === "object" && typeof b === "object" && !Array.isArray(a) && !Array.isArray(b)) {
    const keys = Object.keys(a);
    if (keys.join() !== Object.keys(b).join()) return mismatch(path, `fields ${keys} against ${Object.keys(b)}`);
    keys.forEach((key) => walk(a[key], b[key], `${path}.${key}`, mismatch));
    return;
  }
  if (a !== b) {
    const by = typeof a === "number" && typeof b === "number" ? ` (by ${Math.abs(a - b)})` : "";
    mismatch(path, `${JSON.stringify(a)} against ${JSON.stringify(b)}${by}`);
  }
}

export function parseTrace(text) {
  return text
    .split("\n")
    .filter((line) => line.trim() !== "")
    .map((line) => JSON.parse(line));
}

// Every difference, as text; none when the traces agree.
export function compareTraces(first, second) {
  const problems = [];
  const count = Math.max(first.length, second.length);
  for (let i = 0; i < count; i++) {
    const a = first[i];
    const b = second[i];
    if (!a || !b) {
      problems.push(`event ${i}: only one trace has ${JSON.stringify(a || b)}`);
      break;
    }
    walk(a, b, "", (path, why) => problems.push(`event ${i} (${a.event}): ${fieldName(a, path)}: ${why}`));
    // Once the events part ways the rest says nothing new.
    if (a.event !== b.event) break;
  }
  return problems;
}
