// The browser tests that run in every engine, in Firefox ESR.
import { engineSuite } from './lib/engine-suite.js';

engineSuite('firefox');
