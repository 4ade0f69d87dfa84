// The browser tests that run in every engine, in WebKitGTK.
import { engineSuite } from './lib/engine-suite.js';

engineSuite('webkit');
