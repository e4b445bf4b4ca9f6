'use strict';
// The nine enumeration objects: two-way maps, members in table order.
const test = require('node:test');
const assert = require('node:assert/strict');
const { loadCodec } = require('./support');

const codec = loadCodec();

// [name, code] in the order each object receives its members.
const tables = {
  DlmsAuthentication: [['None', 0], ['Low', 1], ['High', 2], ['HighMd5', 3], ['HighSha1', 4],
    ['HighGmac', 5], ['HighSha256', 6], ['HighEcdsa', 7]],
  DlmsInterfaceType: [['Hdlc', 0], ['Wrapper', 1], ['Pdu', 2], ['WirelessMbus', 3],
    ['HdlcWithModeE', 4], ['Plc', 5], ['PlcHdlc', 6], ['Lpwan', 7], ['WiSun', 8], ['PlcPrime', 9]],
  DlmsDataType: [['None', 0], ['Boolean', 3], ['BitString', 4], ['Int32', 5], ['UInt32', 6],
    ['OctetString', 9], ['String', 10], ['BinaryCodedDesimal', 13], ['StringUTF8', 12],
    ['Int8', 15], ['Int16', 16], ['UInt8', 17], ['UInt16', 18], ['Int64', 20], ['UInt64', 21],
    ['Enum', 22], ['Float32', 23], ['Float64', 24], ['DateTime', 25], ['Date', 26], ['Time', 27],
    ['Array', 1], ['Structure', 2], ['CompactArray', 19], ['ByRef', 128], ['RawData', 129],
    ['Unknown', 254]],
  DlmsAssociationResult: [['Accepted', 0], ['PermanentRejected', 1], ['TransientRejected', 2]],
  DlmsSourceDiagnostic: [['None', 0], ['NoReasonGiven', 1],
    ['ApplicationContextNameNotSupported', 2], ['CallingApTitleNotRecognized', 3],
    ['CallingApInvocationIdentifierNotRecognized', 4], ['CallingAeQualifierNotRecognized', 5],
    ['CallingAeInvocationIdentifierNotRecognized', 6], ['CalledApTitleNotRecognized', 7],
    ['CalledApInvocationIdentifierNotRecognized', 8], ['CalledAeQualifierNotRecognized', 9],
    ['CalledAeInvocationIdentifierNotRecognized', 10],
    ['AuthenticationMechanismNameNotRecognised', 11], ['AuthenticationMechanismNameRequired', 12],
    ['AuthenticationFailure', 13], ['AuthenticationRequired', 14]],
  VariableAccessSpecification: [['VariableName', 2], ['ParameterizedAccess', 4],
    ['BlockNumberAccess', 5], ['ReadDataBlockAccess', 6], ['WriteDataBlockAccess', 7]],
  DlmsObjectType: [['None', 0], ['Data', 1], ['Register', 3], ['ExtendedRegister', 4],
    ['DemandRegister', 5], ['RegisterActivation', 6], ['ProfileGeneric', 7], ['Clock', 8],
    ['ScriptTable', 9], ['Schedule', 10], ['SpecialDaysTable', 11], ['AssociationShortName', 12],
    ['AssociationLogicalName', 15], ['SapAssignment', 17], ['ImageTransfer', 18],
    ['IecLocalPortSetup', 19], ['ActivityCalendar', 20], ['RegisterMonitor', 21],
    ['ActionSchedule', 22], ['IecHdlcSetup', 23], ['IecTwistedPairSetup', 24],
    ['MbusSlavePortSetup', 25], ['UtilityTables', 26], ['ModemConfiguration', 27],
    ['AutoAnswer', 28], ['AutoConnect', 29], ['TcpUdpSetup', 41], ['Ip4Setup', 42],
    ['MacAddressSetup', 43], ['PppSetup', 44], ['GprsSetup', 45], ['SmtpSetup', 46],
    ['GsmDiagnostic', 47], ['Ip6Setup', 48], ['RegisterTable', 61], ['CompactData', 62],
    ['StatusMapping', 63], ['SecuritySetup', 64], ['DisconnectControl', 70], ['Limiter', 71],
    ['MbusClient', 72], ['PushSetup', 40], ['SfskPhyMacSetup', 50], ['SfskActiveInitiator', 51],
    ['SfskMacSynchronizationTimeouts', 52], ['SfskMacCounters', 53],
    ['Iec61334_4_32LlcSetup', 55], ['SfskReportingSystemList', 56],
    ['Iec8802LlcType1Setup', 57], ['Iec8802LlcType2Setup', 58], ['Iec8802LlcType3Setup', 59],
    ['WirelessModeQChannel', 73], ['MbusMasterPortSetup', 74], ['ParameterMonitor', 65],
    ['Arbitrator', 68], ['LlcSscsSetup', 80], ['PrimeNbOfdmPlcPhysicalLayerCounters', 81],
    ['PrimeNbOfdmPlcMacSetup', 82], ['PrimeNbOfdmPlcMacFunctionalParameters', 83],
    ['PrimeNbOfdmPlcMacCounters', 84], ['PrimeNbOfdmPlcMacNetworkAdministrationData', 85],
    ['PrimeNbOfdmPlcApplicationsIdentification', 86], ['G3PlcMacLayerCounters', 90],
    ['G3PlcMacSetup', 91], ['G3Plc6LoWpan', 92], ['ZigBeeSasStartup', 101],
    ['ZigBeeSasJoin', 102], ['ZigBeeSasApsFragmentation', 103], ['ZigBeeNetworkControl', 104],
    ['DataProtection', 30], ['Account', 111], ['Credit', 112], ['Charge', 113],
    ['TokenGateway', 115], ['TariffPlan', 8192]],
  DlmsDataAccessResult: [['Success', 0], ['HardwareFault', 1], ['TemporaryFailure', 2],
    ['ReadWriteDenied', 3], ['ObjectUndefined', 4], ['ObjectClassInconsistent', 9],
    ['ObjectUnavailable', 11], ['TypeUnmatched', 12], ['ScopeOfAccessViolated', 13],
    ['DataBlocUnavailable', 14], ['LongGetAborted', 15], ['NoLongGetInProgress', 16],
    ['LongSetAborted', 17], ['NoLongSetInProgress', 18], ['DataBlockNumberInvalid', 19],
    ['OtherReason', 250]],
  ControlFrameTypes: [['Information', 0], ['ReceiveReady', 1], ['ReceiveNotReady', 2],
    ['Snrm', 3], ['Disconnect', 4], ['UnnumberedAck', 5], ['UnnumberedAckWithInformation', 6],
    ['DisconnectedMode', 7], ['FrameRejected', 8], ['UnnumberedInformation', 9]],
};

test('each object maps every member both ways, with exactly 2n own properties', () => {
  const sizes = {
    DlmsAuthentication: 8, DlmsInterfaceType: 10, DlmsDataType: 27, DlmsAssociationResult: 3,
    DlmsSourceDiagnostic: 15, VariableAccessSpecification: 5, DlmsObjectType: 75,
    DlmsDataAccessResult: 16, ControlFrameTypes: 10,
  };
  for (const [name, members] of Object.entries(tables)) {
    const object = codec[name];
    assert.equal(typeof object, 'object', name);
    assert.equal(Object.getPrototypeOf(object), Object.prototype, name);
    assert.equal(members.length, sizes[name], name);
    assert.equal(Object.getOwnPropertyNames(object).length, 2 * members.length, name);
    for (const [member, code] of members) {
      assert.equal(object[member], code, `${name}.${member}`);
      assert.equal(object[String(code)], member, `${name}[${code}]`);
    }
  }
});

test('keys: codes in ascending order first, then the names in table order', () => {
  for (const [name, members] of Object.entries(tables)) {
    const codes = members.map(([, code]) => code).sort((a, b) => a - b).map(String);
    const names = members.map(([member]) => member);
    assert.deepEqual(Object.keys(codec[name]), [...codes, ...names], name);
  }
});

test('lookups named in the protocol tables', () => {
  const { DlmsDataType, DlmsObjectType, DlmsDataAccessResult, DlmsSourceDiagnostic,
    DlmsAuthentication, ControlFrameTypes } = codec;
  assert.equal(DlmsDataType.Int32, 5);
  assert.equal(DlmsDataType[5], 'Int32');
  assert.equal(DlmsDataType['5'], 'Int32');
  assert.equal(DlmsDataType.Unknown, 254);
  assert.equal(DlmsDataType[254], 'Unknown');
  assert.equal(DlmsObjectType[2], undefined);
  assert.equal(DlmsObjectType[8192], 'TariffPlan');
  assert.equal(DlmsObjectType.TariffPlan, 8192);
  assert.equal(DlmsDataAccessResult.DataBlocUnavailable, 14);
  assert.equal(DlmsDataAccessResult[250], 'OtherReason');
  assert.equal(DlmsSourceDiagnostic[11], 'AuthenticationMechanismNameNotRecognised');
  assert.equal(DlmsAuthentication.Low, 1);
  assert.equal(DlmsAuthentication[1], 'Low');
  assert.equal(ControlFrameTypes.UnnumberedAck, 5);
  assert.equal(ControlFrameTypes[0], 'Information');
});

test('the objects are separate, plain and writable, and DlmsAuthentication / DlmsInterfaceType are not classes', () => {
  for (const name of ['DlmsAuthentication', 'DlmsSourceDiagnostic', 'DlmsDataType', 'DlmsObjectType']) {
    assert.equal(codec[name].None, 0, name);
  }
  assert.notEqual(codec.DlmsAuthentication, codec.DlmsSourceDiagnostic);
  assert.equal(typeof codec.DlmsAuthentication, 'object');
  assert.equal(typeof codec.DlmsInterfaceType, 'object');
  assert.equal(Object.isFrozen(codec.DlmsDataType), false);
  assert.deepEqual(Object.getOwnPropertyDescriptor(codec.DlmsDataType, 'Int8'), {
    value: 15, writable: true, enumerable: true, configurable: true,
  });
});
