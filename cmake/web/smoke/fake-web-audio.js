// node has no Web Audio, no document and no navigator: just enough of them for
// SDL's emscripten audio driver to open a device, register its resume
// listeners and be pulled for samples by the test.
globalThis.fakeAudio = {
  listeners: 0,
  node: null,
  // Runs SDL's audio callback once, as the browser would, and returns the
  // loudest sample it produced.
  pull: function () {
    var n = globalThis.fakeAudio.node;
    var channels = [];
    for (var c = 0; c < n.channels; ++c) channels.push(new Float32Array(n.size));
    n.onaudioprocess({
      outputBuffer: {
        numberOfChannels: n.channels,
        getChannelData: function (c) { return channels[c]; },
      },
    });
    var peak = 0;
    channels.forEach(function (data) {
      data.forEach(function (v) { peak = Math.max(peak, Math.abs(v)); });
    });
    return peak;
  },
};
globalThis.AudioContext = function () {
  this.sampleRate = 44100;
  this.currentTime = 0;
  this.state = 'suspended';
  this.destination = {};
  this.resume = function () { this.state = 'running'; };
  this.close = function () { this.state = 'closed'; };
  this.createScriptProcessor = function (size, inputs, channels) {
    globalThis.fakeAudio.node = {
      size: size, channels: channels, onaudioprocess: null,
      connect: function () {}, disconnect: function () {},
    };
    return globalThis.fakeAudio.node;
  };
};
globalThis.document = {
  getElementById: function () { return null; },
  addEventListener: function () { globalThis.fakeAudio.listeners += 1; },
  removeEventListener: function () {},
};
globalThis.navigator = {};
