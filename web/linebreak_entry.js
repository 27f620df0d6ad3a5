// Bundled into the game's script (scripts/web.sh): the Unicode line breaker the text
// layout asks for break opportunities.
import { LineBreaker } from 'linebreak';

globalThis.LogicGridLineBreaker = LineBreaker;
