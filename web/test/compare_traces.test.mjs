import { test } from "node:test";
import assert from "node:assert/strict";
import { compareTraces, parseTrace } from "./compare_traces.mjs";

const score = (value) => ({ frame: 300, event: "store", key: "Kestrelwing_BestScore_Point_1", kind: "float", value });
const enter = (frame, name) => ({ frame, event: "enter", class: name });
const report = (args) => ({ frame: 5, event: "bridge", method: "rankingReportScore", args });

const cases = [
  { name: "identical traces", a: [enter(0, "TitleLayer"), score(1.5)], b: [enter(0, "TitleLayer"), score(1.5)], problems: [] },
  { name: "a score in its last digit", a: [score(208.137665)], b: [score(208.137665001)], problems: ["store:Kestrelwing_BestScore_Point_1.value: 208.137665 against 208.137665001"] },
  { name: "another frame", a: [enter(1, "GameScene")], b: [enter(2, "GameScene")], problems: ["enter.frame: 1 against 2"] },
  { name: "another class", a: [enter(1, "GameScene")], b: [enter(1, "ClearLayer")], problems: ['enter.class: "GameScene" against "ClearLayer"'] },
  { name: "a missing event", a: [enter(0, "TitleLayer"), score(1)], b: [enter(0, "TitleLayer")], problems: ["only one trace has"] },
  { name: "another argument", a: [report([270, 1])], b: [report([271, 1])], problems: ["bridge:rankingReportScore.args[0]: 270 against 271"] },
  { name: "fewer arguments", a: [report([270, 1])], b: [report([270])], problems: ["bridge:rankingReportScore.args: 2 items against 1"] },
  { name: "events that part ways stop the comparison", a: [enter(0, "A"), enter(0, "B")], b: [score(1), score(2)], problems: ["fields"] },
];

for (const c of cases) {
  test(c.name, () => {
    const problems = compareTraces(c.a, c.b);
    assert.equal(problems.length, c.problems.length, problems.join("\n"));
    c.problems.forEach((text, i) => assert.ok(problems[i].includes(text), `${problems[i]} should tell ${text}`));
  });
}

test("trace text: one event a line, blank lines left out", () => {
  assert.deepEqual(parseTrace('{"frame":0,"event":"enter","class":"TitleLayer"}\n\n'), [enter(0, "TitleLayer")]);
});
