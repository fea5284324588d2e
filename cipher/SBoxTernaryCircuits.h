#pragma once
// Generated from the S-box tables of DesTables.h by SBoxCircuitGenerator.cpp; do not edit. Made by
//   quillmere_sbox_circuit_generator ternary --trials 237,175,351,48,215,523,122,192 > cipher/SBoxTernaryCircuits.h
// whose trials, one a box, are the smallest circuits its --search mode found.
//
// S<b>(x1..x6, y1..y4) XORs the four output bits of box b (y1 is the value-8 bit) into
// y1..y4, given the box's six input bits x1..x6 (x1 x6 select the row, x2..x5 the
// column). V is a word type with bitwise operators; each bit position is one block.
// Gates: TernaryLogic<F>(a, b, c), bit 4a + 2b + c of F, one vpternlog; the including
// file defines it before this header.

namespace Unit_DESCrypt::TernaryCircuits {

// S1: 28 ternary gates, 32 instructions with the XOR into the left half.
template <class V>
inline void S1(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x86>(x4, x5, x6);
    const V t7 = TernaryLogic<0xC6>(x2, t6, x4);
    const V t8 = TernaryLogic<0x47>(x2, x4, x6);
    const V t9 = TernaryLogic<0xD2>(t8, x5, x4);
    const V t10 = TernaryLogic<0xC6>(x3, t7, t9);
    const V t11 = TernaryLogic<0x3E>(x2, x3, t9);
    const V t12 = TernaryLogic<0x39>(x2, t6, t10);
    const V t13 = TernaryLogic<0xB0>(t11, x5, t12);
    const V t14 = TernaryLogic<0x78>(t10, x1, t13);
    const V t15 = TernaryLogic<0x94>(t9, t7, t6);
    const V t16 = TernaryLogic<0xF9>(x2, x6, t13);
    const V t17 = TernaryLogic<0xD2>(t15, x3, t16);
    const V t18 = TernaryLogic<0x67>(t12, x4, x3);
    const V t19 = TernaryLogic<0x3D>(x2, x6, t18);
    const V t20 = TernaryLogic<0xE4>(t19, t18, x5);
    const V t21 = TernaryLogic<0x6C>(x1, t17, t20);
    const V t22 = TernaryLogic<0x97>(x1, t6, t16);
    const V t23 = TernaryLogic<0x64>(t16, t21, t22);
    const V t24 = TernaryLogic<0xAC>(x3, t22, t23);
    const V t25 = TernaryLogic<0x94>(t18, t20, t24);
    const V t26 = TernaryLogic<0x1C>(x4, t17, t24);
    const V t27 = TernaryLogic<0xAC>(x1, t25, t26);
    const V t28 = TernaryLogic<0xD8>(t27, t24, x6);
    const V t29 = TernaryLogic<0x96>(t14, t21, t28);
    const V t30 = TernaryLogic<0xC2>(x6, t14, t21);
    const V t31 = TernaryLogic<0x6C>(x5, t29, t30);
    const V t32 = TernaryLogic<0xBF>(t6, t13, t23);
    const V t33 = TernaryLogic<0xC6>(x2, t31, t32);
    y1 ^= t14;
    y2 ^= t28;
    y3 ^= t21;
    y4 ^= t33;
}

// S2: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S2(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x69>(x1, x4, x5);
    const V t7 = TernaryLogic<0x87>(x2, x4, x5);
    const V t8 = TernaryLogic<0xC6>(x3, t6, t7);
    const V t9 = TernaryLogic<0x99>(x1, x3, x4);
    const V t10 = TernaryLogic<0xEC>(x5, t9, x1);
    const V t11 = TernaryLogic<0x6C>(x2, t6, t10);
    const V t12 = TernaryLogic<0xCA>(x6, t8, t11);
    const V t13 = TernaryLogic<0x6A>(t6, x1, t7);
    const V t14 = TernaryLogic<0x3E>(x4, t7, t11);
    const V t15 = TernaryLogic<0xE4>(t14, t13, x6);
    const V t16 = TernaryLogic<0x38>(x1, x2, x4);
    const V t17 = TernaryLogic<0xF8>(t16, x5, t9);
    const V t18 = TernaryLogic<0xCD>(t10, t17, x6);
    const V t19 = TernaryLogic<0xD2>(t15, x3, t18);
    const V t20 = TernaryLogic<0x69>(t8, x6, t11);
    const V t21 = TernaryLogic<0x1F>(x2, x3, x6);
    const V t22 = TernaryLogic<0xD2>(t20, x1, t21);
    const V t23 = TernaryLogic<0xAE>(x6, t9, t12);
    const V t24 = TernaryLogic<0xD7>(x3, x2, x4);
    const V t25 = TernaryLogic<0xD8>(t24, t23, x1);
    const V t26 = TernaryLogic<0x6C>(t25, t22, x5);
    const V t27 = TernaryLogic<0x92>(x5, t18, t21);
    const V t28 = TernaryLogic<0x72>(x6, t7, t11);
    const V t29 = TernaryLogic<0x6C>(x4, t27, t28);
    const V t30 = TernaryLogic<0xA9>(x2, t9, t26);
    const V t31 = TernaryLogic<0x6C>(x1, t29, t30);
    y1 ^= t26;
    y2 ^= t12;
    y3 ^= t19;
    y4 ^= t31;
}

// S3: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S3(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x96>(x2, x3, x6);
    const V t7 = TernaryLogic<0x06>(x1, x3, x4);
    const V t8 = TernaryLogic<0xC6>(x5, t6, t7);
    const V t9 = TernaryLogic<0xEC>(x2, x5, t6);
    const V t10 = TernaryLogic<0xD5>(x2, x3, x6);
    const V t11 = TernaryLogic<0xD2>(t9, x4, t10);
    const V t12 = TernaryLogic<0x6C>(t11, t8, x1);
    const V t13 = TernaryLogic<0x96>(x1, x5, t6);
    const V t14 = TernaryLogic<0xFB>(x1, x6, t8);
    const V t15 = TernaryLogic<0x9C>(t14, t13, x4);
    const V t16 = TernaryLogic<0x19>(t7, x3, t15);
    const V t17 = TernaryLogic<0x89>(t8, x5, t13);
    const V t18 = TernaryLogic<0x9C>(t17, t16, x6);
    const V t19 = TernaryLogic<0xE2>(t15, x2, t18);
    const V t20 = TernaryLogic<0x1A>(x1, x2, x4);
    const V t21 = TernaryLogic<0x6C>(x6, t20, t12);
    const V t22 = TernaryLogic<0x43>(t20, t13, x2);
    const V t23 = TernaryLogic<0xAC>(x3, t21, t22);
    const V t24 = TernaryLogic<0x41>(x2, t18, t22);
    const V t25 = TernaryLogic<0xC3>(x3, t24, t24);
    const V t26 = TernaryLogic<0x9C>(t25, t23, x5);
    const V t27 = TernaryLogic<0x34>(x1, t6, t24);
    const V t28 = TernaryLogic<0xCA>(x3, t13, t27);
    const V t29 = TernaryLogic<0x0E>(t10, t16, t21);
    const V t30 = TernaryLogic<0xCE>(x6, t29, x5);
    const V t31 = TernaryLogic<0x6C>(x4, t28, t30);
    y1 ^= t19;
    y2 ^= t31;
    y3 ^= t26;
    y4 ^= t12;
}

// S4: 23 ternary gates, 27 instructions with the XOR into the left half.
template <class V>
inline void S4(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x9A>(x2, x4, x5);
    const V t7 = TernaryLogic<0xBC>(x2, x4, x5);
    const V t8 = TernaryLogic<0x6C>(x1, t6, t7);
    const V t9 = TernaryLogic<0x38>(x1, x2, x4);
    const V t10 = TernaryLogic<0xAC>(x5, t7, t9);
    const V t11 = TernaryLogic<0xCA>(x6, t8, t10);
    const V t12 = TernaryLogic<0x63>(x1, x2, t6);
    const V t13 = TernaryLogic<0x97>(x4, t8, t9);
    const V t14 = TernaryLogic<0xAC>(x6, t12, t13);
    const V t15 = TernaryLogic<0x9C>(t14, t11, x3);
    const V t16 = TernaryLogic<0x83>(t7, x1, t13);
    const V t17 = TernaryLogic<0x83>(x4, t6, t9);
    const V t18 = TernaryLogic<0xC6>(x6, t16, t17);
    const V t19 = TernaryLogic<0x35>(x1, x2, t6);
    const V t20 = TernaryLogic<0xDE>(x2, t6, t8);
    const V t21 = TernaryLogic<0xAC>(x6, t19, t20);
    const V t22 = TernaryLogic<0x9C>(t21, t18, x3);
    const V t23 = TernaryLogic<0x9C>(t13, t8, x3);
    const V t24 = TernaryLogic<0x63>(t12, t10, x3);
    const V t25 = TernaryLogic<0xE4>(t24, t23, x6);
    const V t26 = TernaryLogic<0x39>(t17, t16, x6);
    const V t27 = TernaryLogic<0xCA>(x6, t19, t20);
    const V t28 = TernaryLogic<0xC6>(x3, t26, t27);
    y1 ^= t28;
    y2 ^= t22;
    y3 ^= t25;
    y4 ^= t15;
}

// S5: 28 ternary gates, 32 instructions with the XOR into the left half.
template <class V>
inline void S5(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0xB6>(x3, x4, x6);
    const V t7 = TernaryLogic<0x3C>(x1, t6, t6);
    const V t8 = TernaryLogic<0x68>(x1, x3, x6);
    const V t9 = TernaryLogic<0xFA>(x4, t8, t8);
    const V t10 = TernaryLogic<0x6C>(t9, t7, x2);
    const V t11 = TernaryLogic<0xCB>(x1, x3, x4);
    const V t12 = TernaryLogic<0xF2>(t11, x6, t7);
    const V t13 = TernaryLogic<0x6C>(x5, t10, t12);
    const V t14 = TernaryLogic<0x86>(x2, x4, x6);
    const V t15 = TernaryLogic<0xD2>(t14, x1, t6);
    const V t16 = TernaryLogic<0x08>(t6, x2, x1);
    const V t17 = TernaryLogic<0xD2>(t15, x3, t16);
    const V t18 = TernaryLogic<0x27>(x6, x2, t13);
    const V t19 = TernaryLogic<0xC7>(t16, t7, x4);
    const V t20 = TernaryLogic<0xC6>(x3, t18, t19);
    const V t21 = TernaryLogic<0x78>(t17, x5, t20);
    const V t22 = TernaryLogic<0xB4>(t20, t13, x1);
    const V t23 = TernaryLogic<0x96>(t12, t10, x5);
    const V t24 = TernaryLogic<0x78>(t22, x2, t23);
    const V t25 = TernaryLogic<0x52>(t8, x3, t23);
    const V t26 = TernaryLogic<0xD8>(t19, x5, x3);
    const V t27 = TernaryLogic<0xE4>(t26, t25, x2);
    const V t28 = TernaryLogic<0x6C>(t27, t24, x4);
    const V t29 = TernaryLogic<0x5A>(t23, x1, t28);
    const V t30 = TernaryLogic<0x27>(x1, x2, t21);
    const V t31 = TernaryLogic<0x6C>(t30, t29, x5);
    const V t32 = TernaryLogic<0x23>(x4, x5, t18);
    const V t33 = TernaryLogic<0x6C>(x3, t31, t32);
    y1 ^= t28;
    y2 ^= t13;
    y3 ^= t33;
    y4 ^= t21;
}

// S6: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S6(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x74>(x1, x2, x6);
    const V t7 = TernaryLogic<0x1D>(x1, x2, x6);
    const V t8 = TernaryLogic<0xC6>(x5, t6, t7);
    const V t9 = TernaryLogic<0x9D>(x2, x5, x6);
    const V t10 = TernaryLogic<0xC6>(x1, t9, t8);
    const V t11 = TernaryLogic<0xC6>(x3, t8, t10);
    const V t12 = TernaryLogic<0xE7>(t9, t7, t6);
    const V t13 = TernaryLogic<0xC6>(x4, t11, t12);
    const V t14 = TernaryLogic<0x69>(x1, x4, x5);
    const V t15 = TernaryLogic<0x4B>(x2, x5, t14);
    const V t16 = TernaryLogic<0xD8>(t15, t14, x3);
    const V t17 = TernaryLogic<0xFD>(t6, x5, t14);
    const V t18 = TernaryLogic<0x72>(t7, x5, t13);
    const V t19 = TernaryLogic<0x6C>(t18, t17, x3);
    const V t20 = TernaryLogic<0x6C>(t19, t16, x6);
    const V t21 = TernaryLogic<0x47>(x3, t10, t14);
    const V t22 = TernaryLogic<0xB1>(t16, t10, x4);
    const V t23 = TernaryLogic<0x9C>(t22, t21, x6);
    const V t24 = TernaryLogic<0x8B>(t11, t8, x6);
    const V t25 = TernaryLogic<0x9C>(t24, t23, x2);
    const V t26 = TernaryLogic<0xA7>(t14, t12, x3);
    const V t27 = TernaryLogic<0x57>(x3, x4, t21);
    const V t28 = TernaryLogic<0x6C>(x2, t26, t27);
    const V t29 = TernaryLogic<0xF2>(x2, x5, t26);
    const V t30 = TernaryLogic<0x6C>(x4, t27, t29);
    const V t31 = TernaryLogic<0xC6>(x6, t28, t30);
    y1 ^= t20;
    y2 ^= t31;
    y3 ^= t13;
    y4 ^= t25;
}

// S7: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S7(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x69>(x1, x4, x5);
    const V t7 = TernaryLogic<0x4B>(x2, x4, x5);
    const V t8 = TernaryLogic<0xC6>(x3, t6, t7);
    const V t9 = TernaryLogic<0x95>(x2, t7, t8);
    const V t10 = TernaryLogic<0x8B>(x3, t7, t9);
    const V t11 = TernaryLogic<0xAC>(x1, t9, t10);
    const V t12 = TernaryLogic<0xAC>(x6, t8, t11);
    const V t13 = TernaryLogic<0xE1>(x2, x6, t11);
    const V t14 = TernaryLogic<0xDE>(x2, x5, x6);
    const V t15 = TernaryLogic<0xE4>(t14, t7, x1);
    const V t16 = TernaryLogic<0x6C>(x4, t13, t15);
    const V t17 = TernaryLogic<0xD1>(x1, x6, t15);
    const V t18 = TernaryLogic<0xCE>(t15, t17, x4);
    const V t19 = TernaryLogic<0x9C>(t18, t16, x3);
    const V t20 = TernaryLogic<0x56>(x1, x3, t6);
    const V t21 = TernaryLogic<0xB8>(t11, x6, t20);
    const V t22 = TernaryLogic<0x79>(x5, t10, t12);
    const V t23 = TernaryLogic<0x1B>(t20, t13, t6);
    const V t24 = TernaryLogic<0x9C>(t23, t22, x4);
    const V t25 = TernaryLogic<0xCA>(x2, t21, t24);
    const V t26 = TernaryLogic<0x86>(t9, t19, t25);
    const V t27 = TernaryLogic<0x72>(t7, t6, t22);
    const V t28 = TernaryLogic<0x6C>(t27, t26, x6);
    const V t29 = TernaryLogic<0xD2>(t6, t8, t25);
    const V t30 = TernaryLogic<0xEC>(x6, t29, t22);
    const V t31 = TernaryLogic<0xC6>(x4, t28, t30);
    y1 ^= t25;
    y2 ^= t31;
    y3 ^= t19;
    y4 ^= t12;
}

// S8: 26 ternary gates, 30 instructions with the XOR into the left half.
template <class V>
inline void S8(V x1, V x2, V x3, V x4, V x5, V x6, V& y1, V& y2, V& y3, V& y4) {
    const V t6 = TernaryLogic<0x1D>(x2, x3, x5);
    const V t7 = TernaryLogic<0x4B>(x2, x3, x5);
    const V t8 = TernaryLogic<0xAC>(x1, t6, t7);
    const V t9 = TernaryLogic<0x35>(x2, t7, t8);
    const V t10 = TernaryLogic<0xE2>(t8, x4, t9);
    const V t11 = TernaryLogic<0xB6>(t6, x4, x3);
    const V t12 = TernaryLogic<0xAF>(x1, t11, t11);
    const V t13 = TernaryLogic<0x9C>(t12, t10, x6);
    const V t14 = TernaryLogic<0x96>(t7, x1, t11);
    const V t15 = TernaryLogic<0xC3>(t9, x2, x1);
    const V t16 = TernaryLogic<0xC6>(x4, t14, t15);
    const V t17 = TernaryLogic<0xB1>(x1, x4, x5);
    const V t18 = TernaryLogic<0x78>(t17, x2, t10);
    const V t19 = TernaryLogic<0x78>(t18, x3, t15);
    const V t20 = TernaryLogic<0xCA>(x6, t16, t19);
    const V t21 = TernaryLogic<0x72>(x3, x4, x5);
    const V t22 = TernaryLogic<0x9E>(x5, x6, t19);
    const V t23 = TernaryLogic<0x6C>(t22, t21, x1);
    const V t24 = TernaryLogic<0xB5>(t14, x6, x1);
    const V t25 = TernaryLogic<0xF8>(t24, x4, x6);
    const V t26 = TernaryLogic<0x6C>(x2, t23, t25);
    const V t27 = TernaryLogic<0xB6>(x4, t10, t16);
    const V t28 = TernaryLogic<0x82>(t11, t13, t15);
    const V t29 = TernaryLogic<0xAC>(x5, t27, t28);
    const V t30 = TernaryLogic<0x99>(x1, t19, t29);
    const V t31 = TernaryLogic<0x6C>(x6, t29, t30);
    y1 ^= t31;
    y2 ^= t13;
    y3 ^= t26;
    y4 ^= t20;
}

// All eight boxes: 209 gates.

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
