#pragma once
// The faults an emulated camera can show at one phase of the protocol (UsbdevfsNode::FaultAt).

namespace usbemu {

enum class UsbFault {
  Unplug,    // drops off the bus
  Freeze,    // stops answering, staying on the bus
  Stall,     // stalls its bulk-in pipe until the host clears it
  Short,     // ends its next transfer to the host after half of its bytes, dropping the rest
  Overlong,  // sends more than it should: junk after the bytes of its next transfer to the host
};

}  // namespace usbemu
