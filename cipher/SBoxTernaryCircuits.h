#pragma once
// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not edit. Made by
//   quillmere_sbox_circuit_generator ternary --trials 21,1,53,68,151,90,9,21 > cipher/SBoxTernaryCircuits.h
// whose trials, one a box, are the smallest circuits its --search mode found.
//
// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into
// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the
// column). V is a word type with bitwise operators; each bit position is one block.
// Gates: TernaryLogic<F>(a, b, c), bit 4a + 2b + c of F, one vpternlog; the including
// file defines it before this header.

namespace Unit_DESCrypt::TernaryCircuits {

// S1: 27 ternary gates, 31 instructions with the XOR into the left half.
template <class V>
inline void S1(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x86>(x4, x5, x6);
    const V t7 = TernaryLogic<0xBC>(x1, x4, x5);
    const V t8 = TernaryLogic<0xC6>(x2, t6, t7);
    const V t9 = TernaryLogic<0x79>(x1, x2, x6);
    const V t10 = TernaryLogic<0x70>(t9, x1, t8);
    const V t11 = TernaryLogic<0xF7>(x1, x4, x6);
    const V t12 = TernaryLogic<0x6C>(x5, t10, t11);
    const V t13 = TernaryLogic<0xE2>(t8, x3, t12);
    const V t14 = TernaryLogic<0xE7>(t6, t9, t12);
    const V t15 = TernaryLogic<0x87>(x2, t7, t12);
    const V t16 = TernaryLogic<0x9C>(t15, t14, x6);
    const V t17 = TernaryLogic<0xFD>(t6, x5, x1);
    const V t18 = TernaryLogic<0x96>(t9, x4, t14);
    const V t19 = TernaryLogic<0x9C>(t18, t17, x2);
    const V t20 = TernaryLogic<0x6C>(t19, t16, x3);
    const V t21 = TernaryLogic<0x83>(t12, x4, x2);
    const V t22 = TernaryLogic<0x93>(x1, x5, t14);
    const V t23 = TernaryLogic<0xD2>(t21, x3, t22);
    const V t24 = TernaryLogic<0x7C>(t7, x5, t23);
    const V t25 = TernaryLogic<0x36>(t11, t10, x5);
    const V t26 = TernaryLogic<0x6C>(x3, t24, t25);
    const V t27 = TernaryLogic<0xE4>(t26, t23, x6);
    const V t28 = TernaryLogic<0x96>(t13, t20, t27);
    const V t29 = TernaryLogic<0xC2>(x6, t13, t20);
    const V t30 = TernaryLogic<0x6C>(x5, t28, t29);
    const V t31 = TernaryLogic<0xBD>(t25, t22, t20);
    const V t32 = TernaryLogic<0xC6>(x2, t30, t31);
    y1 ^= t13;
    y2 ^= t27;
    y3 ^= t20;
    y4 ^= t32;
}

// S2: 25 ternary gates, 29 instructions with the XOR into the left half.
template <class V>
inline void S2(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0xE7>(x1, x2, x6);
    const V t7 = TernaryLogic<0x4C>(x5, t6, x1);
    const V t8 = TernaryLogic<0x68>(x2, x5, x6);
    const V t9 = TernaryLogic<0xE1>(t8, x6, t7);
    const V t10 = TernaryLogic<0xE4>(t9, t7, x4);
    const V t11 = TernaryLogic<0x89>(x1, x5, x6);
    const V t12 = TernaryLogic<0xD8>(t11, t6, t8);
    const V t13 = TernaryLogic<0x6C>(t12, t10, x3);
    const V t14 = TernaryLogic<0x63>(x1, x3, x5);
    const V t15 = TernaryLogic<0x38>(t14, x6, t7);
    const V t16 = TernaryLogic<0xEB>(t8, x3, x1);
    const V t17 = TernaryLogic<0x6C>(t16, t15, x2);
    const V t18 = TernaryLogic<0xF8>(x2, x5, t6);
    const V t19 = TernaryLogic<0xC6>(x4, t17, t18);
    const V t20 = TernaryLogic<0x96>(x2, t6, t13);
    const V t21 = TernaryLogic<0x7C>(x1, x6, t13);
    const V t22 = TernaryLogic<0x6C>(t21, t20, x5);
    const V t23 = TernaryLogic<0x4B>(x1, x6, t13);
    const V t24 = TernaryLogic<0x6C>(x5, t6, t23);
    const V t25 = TernaryLogic<0x6C>(t19, t22, t24);
    const V t26 = TernaryLogic<0x36>(t24, t22, t19);
    const V t27 = TernaryLogic<0x1D>(x3, t13, t25);
    const V t28 = TernaryLogic<0x78>(t26, x1, t27);
    const V t29 = TernaryLogic<0xB1>(x1, t13, t27);
    const V t30 = TernaryLogic<0xC6>(x6, t28, t29);
    y1 ^= t19;
    y2 ^= t25;
    y3 ^= t30;
    y4 ^= t13;
}

// S3: 25 ternary gates, 29 instructions with the XOR into the left half.
template <class V>
inline void S3(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x96>(x3, x5, x6);
    const V t7 = TernaryLogic<0x38>(t6, x2, x5);
    const V t8 = TernaryLogic<0xD5>(x2, x3, x6);
    const V t9 = TernaryLogic<0x9C>(t8, t7, x4);
    const V t10 = TernaryLogic<0x96>(x2, x4, x6);
    const V t11 = TernaryLogic<0x2E>(t7, x5, t10);
    const V t12 = TernaryLogic<0x3D>(t10, x5, x1);
    const V t13 = TernaryLogic<0xAE>(x1, t6, t11);
    const V t14 = TernaryLogic<0x38>(x1, t6, t12);
    const V t15 = TernaryLogic<0x59>(x2, x3, t14);
    const V t16 = TernaryLogic<0xE3>(t15, x4, t9);
    const V t17 = TernaryLogic<0x92>(t6, x1, t11);
    const V t18 = TernaryLogic<0x38>(t17, x4, x5);
    const V t19 = TernaryLogic<0x4C>(t18, t16, t13);
    const V t20 = TernaryLogic<0xE2>(t9, x1, t11);
    const V t21 = TernaryLogic<0x94>(x1, x3, t11);
    const V t22 = TernaryLogic<0x7B>(t11, x6, x5);
    const V t23 = TernaryLogic<0xE6>(x1, t19, t22);
    const V t24 = TernaryLogic<0x05>(t23, t23, x3);
    const V t25 = TernaryLogic<0x21>(x5, t21, t24);
    const V t26 = TernaryLogic<0x6C>(t25, t14, x4);
    const V t27 = TernaryLogic<0xC6>(x3, t12, t13);
    const V t28 = TernaryLogic<0xCA>(x2, t26, t27);
    const V t29 = TernaryLogic<0x6C>(x4, t21, t22);
    const V t30 = TernaryLogic<0x78>(t29, t20, t24);
    y1 ^= t19;
    y2 ^= t30;
    y3 ^= t28;
    y4 ^= t20;
}

// S4: 21 ternary gates, 25 instructions with the XOR into the left half.
template <class V>
inline void S4(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x1B>(x1, x2, x3);
    const V t7 = TernaryLogic<0xDA>(t6, x2, x4);
    const V t8 = TernaryLogic<0xD5>(x1, x2, x4);
    const V t9 = TernaryLogic<0xE1>(t8, x1, x3);
    const V t10 = TernaryLogic<0xC6>(x5, t7, t9);
    const V t11 = TernaryLogic<0x2A>(x1, x4, x5);
    const V t12 = TernaryLogic<0xD8>(t8, t11, x3);
    const V t13 = TernaryLogic<0xEB>(x4, x5, t9);
    const V t14 = TernaryLogic<0x9C>(t13, t12, x2);
    const V t15 = TernaryLogic<0xC9>(x6, t10, t14);
    const V t16 = TernaryLogic<0x95>(x2, x4, t14);
    const V t17 = TernaryLogic<0xA6>(x3, x5, t16);
    const V t18 = TernaryLogic<0xD1>(t17, x2, t9);
    const V t19 = TernaryLogic<0x49>(x1, t12, t18);
    const V t20 = TernaryLogic<0x69>(x4, t15, t19);
    const V t21 = TernaryLogic<0xD8>(t19, t16, t7);
    const V t22 = TernaryLogic<0xD8>(t20, t18, t7);
    const V t23 = TernaryLogic<0x78>(t10, x6, t14);
    const V t24 = TernaryLogic<0xCA>(x6, t21, t22);
    const V t25 = TernaryLogic<0x56>(t7, t14, t22);
    const V t26 = TernaryLogic<0xCA>(x6, t25, t21);
    y1 ^= t15;
    y2 ^= t23;
    y3 ^= t26;
    y4 ^= t24;
}

// S5: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S5(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x49>(x1, x3, x5);
    const V t7 = TernaryLogic<0x3C>(x2, t6, t6);
    const V t8 = TernaryLogic<0x3C>(x6, t7, t7);
    const V t9 = TernaryLogic<0x5B>(x3, x5, x6);
    const V t10 = TernaryLogic<0xF2>(t9, x1, x5);
    const V t11 = TernaryLogic<0x97>(x1, x3, x6);
    const V t12 = TernaryLogic<0x6C>(x2, t10, t11);
    const V t13 = TernaryLogic<0xC6>(x4, t8, t12);
    const V t14 = TernaryLogic<0x17>(x6, t6, t12);
    const V t15 = TernaryLogic<0x96>(x1, x2, x5);
    const V t16 = TernaryLogic<0xC6>(x3, t14, t15);
    const V t17 = TernaryLogic<0x69>(t14, t10, x5);
    const V t18 = TernaryLogic<0x2F>(t8, x5, x1);
    const V t19 = TernaryLogic<0x9C>(t18, t17, x2);
    const V t20 = TernaryLogic<0xCA>(x4, t16, t19);
    const V t21 = TernaryLogic<0xD2>(t16, t9, t17);
    const V t22 = TernaryLogic<0x7E>(t7, t12, t17);
    const V t23 = TernaryLogic<0x6C>(t22, t21, x4);
    const V t24 = TernaryLogic<0x68>(t9, x2, t11);
    const V t25 = TernaryLogic<0x4B>(x1, x2, t11);
    const V t26 = TernaryLogic<0xC6>(x4, t24, t25);
    const V t27 = TernaryLogic<0xD2>(t23, t15, t26);
    const V t28 = TernaryLogic<0x96>(x2, t13, t20);
    const V t29 = TernaryLogic<0x70>(t28, t19, t26);
    const V t30 = TernaryLogic<0x37>(x2, t15, t20);
    const V t31 = TernaryLogic<0x9C>(t30, t29, t27);
    y1 ^= t20;
    y2 ^= t13;
    y3 ^= t31;
    y4 ^= t27;
}

// S6: 25 ternary gates, 29 instructions with the XOR into the left half.
template <class V>
inline void S6(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x97>(x1, x2, x5);
    const V t7 = TernaryLogic<0xA4>(t6, x1, x4);
    const V t8 = TernaryLogic<0x49>(x1, x2, x4);
    const V t9 = TernaryLogic<0xB1>(t8, x1, x5);
    const V t10 = TernaryLogic<0x6C>(x6, t7, t9);
    const V t11 = TernaryLogic<0x5C>(x1, x2, x6);
    const V t12 = TernaryLogic<0x7C>(t11, x5, t6);
    const V t13 = TernaryLogic<0x6C>(x3, t10, t12);
    const V t14 = TernaryLogic<0xC2>(t8, x6, x5);
    const V t15 = TernaryLogic<0x7D>(t10, t11, t12);
    const V t16 = TernaryLogic<0x6C>(x3, t14, t15);
    const V t17 = TernaryLogic<0x5B>(x3, x5, t13);
    const V t18 = TernaryLogic<0x3A>(x5, t7, t16);
    const V t19 = TernaryLogic<0xE4>(t18, t17, x6);
    const V t20 = TernaryLogic<0xD8>(t19, t16, x2);
    const V t21 = TernaryLogic<0x52>(x3, x2, t12);
    const V t22 = TernaryLogic<0xD1>(t12, x6, t20);
    const V t23 = TernaryLogic<0x6C>(t22, t21, x4);
    const V t24 = TernaryLogic<0x74>(t15, x2, t23);
    const V t25 = TernaryLogic<0xCA>(t6, t23, t24);
    const V t26 = TernaryLogic<0x99>(x1, x2, t13);
    const V t27 = TernaryLogic<0x98>(x4, t14, t20);
    const V t28 = TernaryLogic<0xC6>(x6, t26, t27);
    const V t29 = TernaryLogic<0x56>(t9, t20, t26);
    const V t30 = TernaryLogic<0xE4>(t29, t28, t25);
    y1 ^= t20;
    y2 ^= t30;
    y3 ^= t13;
    y4 ^= t25;
}

// S7: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S7(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x69>(x1, x4, x5);
    const V t7 = TernaryLogic<0x92>(x1, x2, x4);
    const V t8 = TernaryLogic<0x34>(t7, x5, t6);
    const V t9 = TernaryLogic<0x4B>(x2, x4, x5);
    const V t10 = TernaryLogic<0x96>(x3, t6, t7);
    const V t11 = TernaryLogic<0x6F>(x3, t7, t9);
    const V t12 = TernaryLogic<0x9C>(t11, t10, x6);
    const V t13 = TernaryLogic<0x4D>(x3, x4, t12);
    const V t14 = TernaryLogic<0x65>(x3, x6, t7);
    const V t15 = TernaryLogic<0xE2>(t13, x5, t14);
    const V t16 = TernaryLogic<0xE4>(t15, t12, x1);
    const V t17 = TernaryLogic<0xB4>(x2, x1, x3);
    const V t18 = TernaryLogic<0x8D>(t7, t9, t14);
    const V t19 = TernaryLogic<0x9D>(x1, x4, t17);
    const V t20 = TernaryLogic<0x6C>(t19, t18, x5);
    const V t21 = TernaryLogic<0x85>(x5, t10, t16);
    const V t22 = TernaryLogic<0x6C>(t21, t17, x4);
    const V t23 = TernaryLogic<0x6C>(t12, t20, t22);
    const V t24 = TernaryLogic<0xEA>(x1, x6, t9);
    const V t25 = TernaryLogic<0xAC>(x6, t6, t8);
    const V t26 = TernaryLogic<0xD2>(t25, x3, t24);
    const V t27 = TernaryLogic<0x94>(t6, t16, t23);
    const V t28 = TernaryLogic<0xE4>(t17, t27, x6);
    const V t29 = TernaryLogic<0xBD>(x3, x6, t24);
    const V t30 = TernaryLogic<0x79>(t29, t6, t8);
    const V t31 = TernaryLogic<0x6C>(x4, t28, t30);
    y1 ^= t16;
    y2 ^= t23;
    y3 ^= t31;
    y4 ^= t26;
}

// S8: 25 ternary gates, 29 instructions with the XOR into the left half.
template <class V>
inline void S8(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x9E>(x1, x3, x5);
    const V t7 = TernaryLogic<0x78>(t6, x4, x5);
    const V t8 = TernaryLogic<0xE0>(x1, x4, x5);
    const V t9 = TernaryLogic<0x9C>(t8, t7, x6);
    const V t10 = TernaryLogic<0x1D>(x1, x5, x6);
    const V t11 = TernaryLogic<0x7C>(t10, x3, x6);
    const V t12 = TernaryLogic<0xF8>(t11, x4, x6);
    const V t13 = TernaryLogic<0x6C>(x2, t9, t12);
    const V t14 = TernaryLogic<0x96>(x6, x4, t6);
    const V t15 = TernaryLogic<0xE5>(t14, x1, x3);
    const V t16 = TernaryLogic<0xD1>(x1, x4, x5);
    const V t17 = TernaryLogic<0x7C>(t16, x3, t9);
    const V t18 = TernaryLogic<0x6C>(t17, t15, x2);
    const V t19 = TernaryLogic<0xAC>(t12, x2, t18);
    const V t20 = TernaryLogic<0x6C>(t18, t10, t7);
    const V t21 = TernaryLogic<0xE1>(t20, x2, x3);
    const V t22 = TernaryLogic<0x9E>(x4, t6, t12);
    const V t23 = TernaryLogic<0x49>(t14, t12, x5);
    const V t24 = TernaryLogic<0x9C>(t23, t22, x2);
    const V t25 = TernaryLogic<0x6C>(t15, t21, t24);
    const V t26 = TernaryLogic<0x96>(t6, t13, t19);
    const V t27 = TernaryLogic<0x66>(x1, t7, t25);
    const V t28 = TernaryLogic<0x1B>(x3, x5, t27);
    const V t29 = TernaryLogic<0xC6>(x2, t27, t28);
    const V t30 = TernaryLogic<0x6C>(t11, t26, t29);
    y1 ^= t30;
    y2 ^= t19;
    y3 ^= t13;
    y4 ^= t25;
}

// All eight boxes: 200 gates.

template <int Box, class V>
inline void SBox(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    if constexpr (Box == 1) S1(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 2) S2(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 3) S3(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 4) S4(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 5) S5(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 6) S6(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 7) S7(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
    else if constexpr (Box == 8) S8(x1, x2, x3, x4, x5, x6, y1, y2, y3, y4);
}

}  // namespace Unit_DESCrypt::TernaryCircuits
