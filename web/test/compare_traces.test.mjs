import { test } from "node:test";
import assert from "node:assert/strict";
import { compareTraces, parseTrace } from "./compare_traces.mjs";

const score = (value) => ({ frame: 300, event: "store", key: "Kestrelwing_BestScore_Point_1", kind: "float", value });
const enter = (frame, name) => ({ frame, event: "enter", class: name });
const mayDiffer = (name) => name === "store:Kestrelwing_BestScore_Point_1.value";

const cases = [
  { name: "identical traces", a: [enter(0, "TitleLayer"), score(1.5)], b: [enter(0, "TitleLayer"), score(1.5)], problems: 0, differences: {} },
  { name: "a score that may differ", a: [score(208.13)], b: [score(208.25)], problems: 0, differences: { "store:Kestrelwing_BestScore_Point_1.value": 0.12 } },
  { name: "a frame never may", a: [enter(1, "GameScene")], b: [enter(2, "GameScene")], problems: 1, differences: {} },
  { name: "another class", a: [enter(1, "GameScene")], b: [enter(1, "ClearLayer")], problems: 1, differences: {} },
  { name: "a missing event", a: [enter(0, "TitleLayer"), score(1)], b: [enter(0, "TitleLayer")], problems: 1, differences: {} },
  {
    name: "a number elsewhere",
    a: [{ frame: 5, event: "bridge", method: "onSceneEnter", args: [1] }],
    b: [{ frame: 5, event: "bridge", method: "onSceneEnter", args: [2] }],
    problems: 1,
    differences: {},
  },
];

for (const c of cases) {
  test(c.name, () => {
    const { problems, differences } = compareTraces(c.a, c.b, mayDiffer);
    assert.equal(problems.length, c.problems, problems.join("\n"));
    assert.deepEqual([...differences.keys()], Object.keys(c.differences));
    for (const [name, largest] of Object.entries(c.differences)) assert.ok(Math.abs(differences.get(name) - largest) < 1e-9);
  });
}

test("trace text: one event a line, blank lines left out", () => {
  assert.deepEqual(parseTrace('{"frame":0,"event":"enter","class":"TitleLayer"}\n\n'), [enter(0, "TitleLayer")]);
});
